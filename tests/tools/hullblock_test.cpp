#include "tests/support/block_fixture.h"
#include "tools/hullblock/source_tables.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace {

const std::string Tool = HULLBLOCK_PATH;
const std::filesystem::path Tables = SOURCE_TABLES_DIR;

int run(const std::string& arguments) {
    const int status = std::system((Tool + " " + arguments + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

TEST(HullBlock, ShippedTablesRoundTripByteForByte) {
    TTempDir dir;
    const auto block = dir / "block";
    ASSERT_EQ(run("build " + quoted(Tables / "base_hulls.tsv") + " " +
                  quoted(Tables / "series.tsv") + " " + quoted(block)),
              0);
    ASSERT_EQ(
        run("dump " + quoted(block) + " " + quoted(dir / "b.tsv") + " " + quoted(dir / "s.tsv")),
        0);
    EXPECT_EQ(ReadWholeFile(dir / "b.tsv"), ReadWholeFile(Tables / "base_hulls.tsv"));
    EXPECT_EQ(ReadWholeFile(dir / "s.tsv"), ReadWholeFile(Tables / "series.tsv"));

    const std::string bytes = ReadWholeFile(block);
    EXPECT_EQ(EncodeHullBlock(DecodeHullBlock(bytes)), bytes);
}

TEST(HullBlock, AttachReplacesTheBlockAlreadyThere) {
    TTempDir dir;
    TBlockFixture one;
    one.Prefix.clear();
    one.addSeries("A", "first.", TBlockFixture::series(1, 1));
    TBlockFixture two = one;
    two.addSeries("B", "second.", TBlockFixture::series(2, 2));
    TBlockFixture::writeBytes(dir / "one", one.fileBytes());
    TBlockFixture::writeBytes(dir / "two", two.fileBytes());
    const std::string image = "\x7f"
                              "ELF image bytes";
    TBlockFixture::writeBytes(dir / "exe", image);

    ASSERT_EQ(run("attach " + quoted(dir / "exe") + " " + quoted(dir / "one")), 0);
    EXPECT_EQ(ReadWholeFile(dir / "exe"), image + one.fileBytes());
    ASSERT_EQ(run("attach " + quoted(dir / "exe") + " " + quoted(dir / "two")), 0);
    EXPECT_EQ(ReadWholeFile(dir / "exe"), image + two.fileBytes());
    EXPECT_NE(run("attach " + quoted(dir / "exe") + " " + quoted(dir / "exe.none")), 0);
}

struct TBadSource {
    const char* Name;
    std::string Base;   // replaces the shipped base table when not empty
    std::string Series; // appended to the shipped series table's lines
    std::string Message;
};

void PrintTo(const TBadSource& b, std::ostream* os) {
    *os << b.Name;
}

class BadSource : public testing::TestWithParam<TBadSource> {};

TEST_P(BadSource, IsRefusedWithItsPlaceAndWritesNothing) {
    const auto& p = GetParam();
    TTempDir dir;
    const std::string base = p.Base.empty() ? ReadWholeFile(Tables / "base_hulls.tsv") : p.Base;
    const std::string series = ReadWholeFile(Tables / "series.tsv") + p.Series;
    try {
        ParseSourceTables(base, series, "base.tsv", "series.tsv");
        ADD_FAILURE() << "accepted";
    } catch (const TSourceError& e) {
        EXPECT_NE(std::string(e.what()).find(p.Message), std::string::npos) << e.what();
    }

    TBlockFixture::writeBytes(dir / "base.tsv", base);
    TBlockFixture::writeBytes(dir / "series.tsv", series);
    EXPECT_EQ(run("build " + quoted(dir / "base.tsv") + " " + quoted(dir / "series.tsv") + " " +
                  quoted(dir / "out")),
              1);
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.tmp"));
}

const std::string Numbers = "\t1\t1\t0\t0\t0\t0\t0\t0\t0\t0\t100\t100\t0\t1\t";

INSTANTIATE_TEST_SUITE_P(
    Tables, BadSource,
    testing::Values(
        TBadSource{"FieldCount", "", "Лишняя\t1\t1\n", "series.tsv:91: expected 16"},
        TBadSource{"NotANumber", "", "Лишняя\tx" + Numbers.substr(2) + "Текст.\n",
                   "series.tsv:91: RaceMask \"x\" is not a whole number"},
        TBadSource{"OutOfRange", "",
                   "Лишняя\t1\t1\t0\t200\t0\t0\t0\t0\t0\t0\t100\t100\t0\t1\tТекст.\n",
                   "series.tsv:91: Artifacts 200 lies outside -128 to 127"},
        TBadSource{"DuplicateIgnoringCase", "", "ИДЕАЛ" + Numbers + "Текст.\n",
                   "series.tsv:91: the name \"ИДЕАЛ\" is already taken"},
        TBadSource{"NotInWindows1251", "", "Лишняя" + Numbers + "Знак ∞ здесь.\n",
                   "series.tsv:91: the description in column 16 holds the character \"∞\""},
        TBadSource{"TooFewBaseHulls",
                   "RaceText\tTypeText\tRaceMask\tTypeMask\tWeapons\tArtifacts\t"
                   "Radar\tScanner\tDroid\tTractor\tShield\tAfterburn\tCapacity\t"
                   "Price\tTime\tRarity\n",
                   "", "base.tsv: 0 base hulls, expected thirty"},
        TBadSource{"WrongHeader", "Race\n", "", "base.tsv:1: the header line must read"}),
    [](const auto& info) { return info.param.Name; });

} // namespace
