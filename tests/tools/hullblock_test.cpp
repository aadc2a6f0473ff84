// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// hullblock's commands and its tables: what it reads, writes and refuses.
#include "catalogue/cp1251.h"
#include "tests/support/block_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/expected_texts.h"
#include "tests/support/named_case.h"
#include "tests/tools/hullblock_run.h"
#include "tools/hullblock/source_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <set>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using support::PrintTo;

namespace fs = std::filesystem;

// Checks both directions: from tables to a block and back through the program, then from the
// block's bytes to records and back through the functions. The names at the end show that neither
// command left a temporary.
TEST(HullBlock, ShippedTablesRoundTripByteForByte) {
    TTempDir dir;
    const auto block = dir / "block";
    ASSERT_EQ(run({"build", Tables / "base_hulls.tsv", Tables / "series.tsv", block}), 0);
    ASSERT_EQ(run({"dump", block, dir / "b.tsv", dir / "s.tsv"}), 0);
    EXPECT_EQ(readWholeFile(dir / "b.tsv"), shippedBase());
    EXPECT_EQ(readWholeFile(dir / "s.tsv"), shippedSeries());

    const std::string bytes = readWholeFile(block);
    EXPECT_EQ(encodeHullBlock(decodeHullBlock(bytes)), bytes);
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"block", "b.tsv", "s.tsv"}));
}

TEST(HullBlock, BlankLinesMayEndATable) {
    const auto plain = parseSourceTables(shippedBase(), shippedSeries(), "b", "s");
    // One table gets an LF line and the other a CRLF line as well, so both kinds of line end are
    // covered. The contents are compared by their encoded bytes, and "b" and "s" serve as the
    // names for messages.
    const auto blank =
        parseSourceTables(shippedBase() + "\n", shippedSeries() + "\r\n\n", "b", "s");
    EXPECT_EQ(encodeHullBlock(blank), encodeHullBlock(plain));
}

TEST(HullBlock, AttachReplacesTheBlockAlreadyThere) {
    TTempDir dir;
    const TBlockFixture one = blockWith("A");
    // The second block holds A and B and so differs from the first in length as well. If attach
    // merely appended, the file would read Image, one, two.
    TBlockFixture two = one;
    two.addSeries("B", "second.", TBlockFixture::series(2, 2));
    TBlockFixture::writeBytes(dir / "one", one.fileBytes());
    TBlockFixture::writeBytes(dir / "two", two.fileBytes());
    TBlockFixture::writeBytes(dir / "exe", Image);

    ASSERT_EQ(run({"attach", dir / "exe", dir / "one"}), 0);
    EXPECT_EQ(readWholeFile(dir / "exe"), Image + one.fileBytes());
    ASSERT_EQ(run({"attach", dir / "exe", dir / "two"}), 0);
    EXPECT_EQ(readWholeFile(dir / "exe"), Image + two.fileBytes());
    // A block file that doesn't exist must fail too, and the names below show that the attempt
    // left nothing.
    EXPECT_NE(run({"attach", dir / "exe", dir / "exe.none"}), 0);
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"exe", "one", "two"}));
}

// A block the program could not load, or would load into records the tables refuse, is never
// attached: the executable keeps its bytes and nothing is left beside it.
struct TBadBlock {
    // Becomes the test's name through CaseName, so it must be unique in its table and made of
    // letters, digits or underscores.
    const char* Name;
    // Applied to blockWith("A") before fileBytes() is called, so it can change records, the stored
    // count or the length at which the file is cut.
    std::function<void(TBlockFixture&)> Damage;
    // A part of the expected error text, not the whole of it.
    std::string Message;
};

class AttachRefuses : public testing::TestWithParam<TBadBlock> {};

TEST_P(AttachRefuses, AndLeavesTheExecutableAsItWas) {
    TTempDir dir;
    TBlockFixture block = blockWith("A");
    GetParam().Damage(block);
    TBlockFixture::writeBytes(dir / "block", block.fileBytes());
    TBlockFixture::writeBytes(dir / "exe", Image);
    const TRun r = hullblock({"attach", dir / "exe", dir / "block"});
    // Exactly 1, the tool's refusal; a crash, which would give another status, must not pass for
    // one.
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Errors.find(GetParam().Message), std::string::npos) << r.Errors;
    EXPECT_EQ(readWholeFile(dir / "exe"), Image);
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"block", "exe"}));
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, AttachRefuses,
    testing::Values(
        TBadBlock{"MissingSeriesRecord",
                  [](TBlockFixture& f) { f.RecordCount = BaseRecordCount + 2; },
                  "the block's records are broken: the program would stop its load with \"" +
                      std::string(ShortReadText) + "\""},
        TBadBlock{"CountBelowThirty", [](TBlockFixture& f) { f.RecordCount = BaseRecordCount - 1; },
                  std::string(ShortReadText)},
        TBadBlock{"EndsInsideASeries",
                  [](TBlockFixture& f) { f.TruncateTo = f.seriesRecordAt(0) + 5; },
                  std::string(ShortReadText)},
        TBadBlock{"WrongMagic", [](TBlockFixture& f) { f.Magic[0] = 'q'; }, "not a hull block"},
        TBadBlock{"RarityZero", [](TBlockFixture& f) { f.Series[0].Hull.Rarity = 0; },
                  "series 0 \"A\": Rarity 0 lies outside 1 to 65535"},
        TBadBlock{"BaseMaskOfAnotherRace", [](TBlockFixture& f) { f.Base[7].RaceMask = 1; },
                  "base record 7: RaceMask 1 must be 2"},
        TBadBlock{"LineBreakInADescription",
                  [](TBlockFixture& f) { f.Series[0].Description = "One\nTwo."; },
                  "series 0: the description holds the control character U+000A at byte 4"},
        TBadBlock{"BlockNotAtByteZero", [](TBlockFixture& f) { f.Prefix = "x"; },
                  ": not a hull block"},
        TBadBlock{"BytesBeforeTheTrailer", [](TBlockFixture& f) { f.Padding = "xy"; },
                  "2 bytes lie between the last record and the trailer"},
        TBadBlock{"LastBaseRecordOutOfRange",
                  [](TBlockFixture& f) { f.Base[BaseRecordCount - 1].Rarity = 0; },
                  "base record " + std::to_string(BaseRecordCount - 1) +
                      ": Rarity 0 lies outside 1 to 65535"},
        TBadBlock{"EmptyName", [](TBlockFixture& f) { f.Series[0].Name.clear(); },
                  "series 0 \"\": the name is empty or blank"},
        TBadBlock{
            "NameThatLooksTheSame",
            [](TBlockFixture& f) { f.addSeries("A\xA0", "Again.", TBlockFixture::series(1, 1)); },
            "series 1 \"A\u00A0\": the name looks the same as that of series 0: the "
            "window shows no difference"},
        TBadBlock{"NameTakenTwice",
                  [](TBlockFixture& f) { f.addSeries("a", "Again.", TBlockFixture::series(1, 1)); },
                  "series 1 \"a\": the name is already taken (letter case ignored) by series 0"}),
    support::CaseName);

// A block made elsewhere may leave hulls without a series: attached, with a warning that names
// them.
TEST(HullBlock, AttachWarnsOfBaseHullsLeftBare) {
    // The block's one series covers race 0 with ship type 0, so the list of bare hulls starts at
    // ship type 1 of race 0 and runs to race 4, ship type 5.
    TTempDir dir;
    TBlockFixture block = blockWith("A");
    // The block holds Windows-1251 while the message is expected in UTF-8, so this also checks
    // that the text is converted back.
    block.BaseText = *cp1251::fromUtf8("Имя");
    TBlockFixture::writeBytes(dir / "block", block.fileBytes());
    TBlockFixture::writeBytes(dir / "exe", Image);
    const TRun r = hullblock({"attach", dir / "exe", dir / "block"});
    EXPECT_EQ(r.Status, 0) << r.Errors;
    EXPECT_NE(r.Errors.find("hullblock: warning: " + (dir / "block").string() +
                            ": no series applies to the base hulls \"Имя\" \"Имя\" (race 0, "
                            "ship type 1), "),
              std::string::npos)
        << r.Errors;
    // The end of the list is looked for separately, which spares spelling out the hulls in
    // between.
    EXPECT_NE(r.Errors.find("(race 4, ship type 5); the information page"), std::string::npos);
    EXPECT_EQ(readWholeFile(dir / "exe"), Image + block.fileBytes());
}

// Each text is written back or refused, named by its record: dump writes no table that build
// would not read back.
TEST(HullBlock, DumpRefusesATextNoTableCanHold) {
    TTempDir dir;
    TBlockFixture block = blockWith("A");
    // The length is given because a string made from the literal alone would stop at the zero byte
    // and be just "A".
    block.Series[0].Name = std::string("A\0B", 3);
    TBlockFixture::writeBytes(dir / "block", block.fileBytes());
    const TRun r = hullblock({"dump", dir / "block", dir / "b.tsv", dir / "s.tsv"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Errors.find("series 0: the name holds the control character U+0000 at byte 2"),
              std::string::npos)
        << r.Errors;
    // The bad text belongs to the series table, yet the base table must be missing too: the
    // refusal has to come before the first output is written.
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"block"});
}

TEST(HullBlock, AFolderGivenAsAFileIsNamed) {
    TTempDir dir;
    fs::create_directory(dir / "folder");
    TBlockFixture::writeBytes(dir / "exe", Image);
    // The folder takes the place of an input in each of the three commands. The first list spells
    // out its type because the loop deduces the element type from it; the bare braces after it
    // give nothing to deduce from.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"dump", dir / "folder", dir / "b.tsv", dir / "s.tsv"},
          {"build", dir / "folder", Tables / "series.tsv", dir / "out"},
          {"attach", dir / "exe", dir / "folder"}}) {
        const TRun r = hullblock(arguments);
        EXPECT_EQ(r.Status, 1);
        // The whole text is compared, so no second message may come with it.
        EXPECT_EQ(r.Errors,
                  "hullblock: " + (dir / "folder").string() + ": is a folder, not a file\n");
    }
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"exe", "folder"}));
}

// An empty argument (an unset shell variable, say) is named as such, and nothing is written.
TEST(HullBlock, AnEmptyNameIsNamedAsSuch) {
    TTempDir dir;
    TBlockFixture::writeBytes(dir / "exe", Image);
    const std::string tables[] = {Tables / "base_hulls.tsv", Tables / "series.tsv"};
    struct TCase {
        std::vector<std::string> Arguments;
        int Place;
    };
    for (const TCase& c :
         {TCase{{"build", tables[0], tables[1], ""}, 3},
          TCase{{"build", "", tables[1], dir / "o"}, 1},
          TCase{{"dump", "", dir / "b.tsv", dir / "s.tsv"}, 1},
          TCase{{"dump", dir / "exe", dir / "b.tsv", ""}, 3}, TCase{{"attach", dir / "exe", ""}, 2},
          TCase{{"--lock-wait", "1", "attach", "", dir / "exe"}, 1}}) {
        const TRun r = hullblock(c.Arguments);
        EXPECT_EQ(r.Status, 1) << c.Arguments[0];
        EXPECT_EQ(r.Errors, "hullblock: the " +
                                std::string(c.Place == 1   ? "first"
                                            : c.Place == 2 ? "second"
                                                           : "third") +
                                " file's name is empty: it names no file\n");
    }
    EXPECT_EQ(readWholeFile(dir / "exe"), Image);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"exe"});
}

// Each line of a table, as cells, so that one field of one line can be changed.
std::string withField(const std::string& table, int line, int column, const std::string& value) {
    std::string out;
    std::size_t start = 0;
    for (int n = 1; start < table.size(); ++n) {
        const std::size_t end = table.find('\n', start);
        std::string l = table.substr(start, end - start);
        if (n == line) {
            std::size_t at = 0;
            // Each step goes to just behind the next tab, so after column steps at is the first
            // character of the wanted cell. The line must have that many tabs.
            for (int c = 0; c < column; ++c)
                at = l.find('\t', at) + 1;
            // In the last cell find returns npos; npos - at is then longer than what is left, and
            // replace stops at the end of the line.
            l.replace(at, l.find('\t', at) - at, value);
        }
        out += l + "\n";
        start = end + 1;
    }
    return out;
}

struct TBadSource {
    const char* Name;
    // Gets copies of both shipped tables to change in place; a case touches the one it is about
    // and leaves the other sound, so that the error can have one cause.
    std::function<void(std::string& base, std::string& series)> Edit;
    std::string Message;
};

class BadSource : public testing::TestWithParam<TBadSource> {};

TEST_P(BadSource, IsRefusedWithItsPlaceAndWritesNothing) {
    const auto& p = GetParam();
    TTempDir dir;
    std::string base = shippedBase();
    std::string series = shippedSeries();
    p.Edit(base, series);
    // First the parser within this process, where the error text can be read. The two names passed
    // in are what its messages begin with, and the failure below is reached when nothing was
    // thrown.
    try {
        parseSourceTables(base, series, "base.tsv", "series.tsv");
        ADD_FAILURE() << "accepted";
    } catch (const TSourceError& e) {
        EXPECT_NE(std::string(e.what()).find(p.Message), std::string::npos) << e.what();
    }

    // Then the same tables through the program, which must end with 1 and leave no out and no
    // temporary.
    TBlockFixture::writeBytes(dir / "base.tsv", base);
    TBlockFixture::writeBytes(dir / "series.tsv", series);
    EXPECT_EQ(run({"build", dir / "base.tsv", dir / "series.tsv", dir / "out"}), 1);
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"base.tsv", "series.tsv"}));
}

// A series line appended to the shipped table.
std::function<void(std::string&, std::string&)> extraSeries(const std::string& line) {
    // The line is captured by value, since the function runs long after this call has returned.
    // The shipped table has a header and 89 series, so the added line is number 91.
    return [line](std::string&, std::string& series) { series += line; };
}
// One field of the last shipped series (line 90) changed.
std::function<void(std::string&, std::string&)> seriesField(int column, const std::string& v) {
    return [=](std::string&, std::string& series) { series = withField(series, 90, column, v); };
}
// One field of base record 7 (line 9: race 1, ship type 1) changed.
std::function<void(std::string&, std::string&)> baseField(int column, const std::string& v) {
    return [=](std::string& base, std::string&) { base = withField(base, 9, column, v); };
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BadSource,
    testing::Values(
        TBadSource{"FieldCount", extraSeries("Лишняя\t1\t1\n"), "series.tsv:91: expected 16"},
        TBadSource{"NotANumber", extraSeries("Лишняя\tx" + Numbers.substr(2) + "Текст.\n"),
                   "series.tsv:91: RaceMask \"x\" is not a whole number"},
        TBadSource{"OutOfRange", seriesField(4, "200"),
                   "series.tsv:90: Artifacts 200 lies outside -128 to 127"},
        TBadSource{"RarityZero", seriesField(14, "0"),
                   "series.tsv:90: Rarity 0 lies outside 1 to 65535 (the information page "
                   "divides by it)"},
        TBadSource{"TimeAboveHundred", seriesField(13, "101"),
                   "series.tsv:90: Time 101 lies outside 0 to 100"},
        TBadSource{"SeriesForNoRace", seriesField(1, "0"),
                   "series.tsv:90: RaceMask 0 lies outside 1 to 31"},
        TBadSource{"SeriesRaceBitFive", seriesField(1, "32"),
                   "series.tsv:90: RaceMask 32 lies outside 1 to 31"},
        TBadSource{"SeriesTypeBitSix", seriesField(2, "64"),
                   "series.tsv:90: TypeMask 64 lies outside 1 to 63"},
        TBadSource{"SeriesEquipmentTwo", seriesField(5, "2"),
                   "series.tsv:90: Radar 2 lies outside -1 to 1"},
        TBadSource{"BaseMaskOfAnotherRace", baseField(2, "1"),
                   "base.tsv:9: RaceMask 1 must be 2, the bit of race 1"},
        TBadSource{"BaseMaskOfAnotherType", baseField(3, "3"),
                   "base.tsv:9: TypeMask 3 must be 2, the bit of ship type 1"},
        TBadSource{"BaseEquipmentZero", baseField(9, "0"), "base.tsv:9: Tractor 0 must be 1 or -1"},
        TBadSource{"BaseRarityZero", baseField(15, "0"), "base.tsv:9: Rarity 0 lies outside 1"},
        TBadSource{"DuplicateIgnoringCase", extraSeries("ИДЕАЛ" + Numbers + "Текст.\n"),
                   "series.tsv:91: the name \"ИДЕАЛ\" is already taken (letter case ignored) by "
                   "the series on line 90"},
        TBadSource{"NumberFollowedByLetters", seriesField(11, "1O0"),
                   "series.tsv:90: Capacity \"1O0\" is not a whole number"},
        TBadSource{"NumberTooLargeForItsField", seriesField(12, "99999999999999999999"),
                   "series.tsv:90: Price 99999999999999999999 lies outside 0 to 65535"},
        TBadSource{"NumberTooLargeForABaseField", baseField(12, "70000"),
                   "base.tsv:9: Capacity 70000 lies outside 0 to 65535"},
        TBadSource{"EmptyName", extraSeries(Numbers + "Текст.\n"),
                   "series.tsv:91: the name in column 1 is empty or blank"},
        TBadSource{"BlankName", extraSeries(" \u00A0\u00AD" + Numbers + "Текст.\n"),
                   "series.tsv:91: the name in column 1 is empty or blank"},
        TBadSource{"TrailingSpace", extraSeries("Идеал " + Numbers + "Текст.\n"),
                   "series.tsv:91: the name \"Идеал \" looks the same as \"Идеал\", the series "
                   "on line 90: the window shows no difference"},
        TBadSource{"NoBreakSpace", extraSeries("Чёрный\u00A0череп" + Numbers + "Текст.\n"),
                   "series.tsv:91: the name \"Чёрный\u00A0череп\" looks the same as \"Чёрный "
                   "череп\""},
        TBadSource{"SoftHyphen", extraSeries("Иде\u00ADал" + Numbers + "Текст.\n"),
                   "series.tsv:91: the name \"Иде\u00ADал\" looks the same as \"Идеал\""},
        TBadSource{"DoubledSpace", extraSeries("Чёрный  череп" + Numbers + "Текст.\n"),
                   "looks the same as \"Чёрный череп\""},
        TBadSource{"LatinLetterForCyrillic", extraSeries("Идеaл" + Numbers + "Текст.\n"),
                   "series.tsv:91: the name \"Идеaл\" looks the same as \"Идеал\""},
        TBadSource{"DuplicateYoIgnoringCase", extraSeries("ЧЁРНЫЙ ЧЕРЕП" + Numbers + "Текст.\n"),
                   "series.tsv:91: the name \"ЧЁРНЫЙ ЧЕРЕП\" is already taken"},
        TBadSource{"NotInWindows1251", extraSeries("Лишняя" + Numbers + "Знак ∞ здесь.\n"),
                   "series.tsv:91: the description in column 16 holds the character \"∞\" "
                   "(U+221E) at byte 10"},
        TBadSource{"InvisibleNotInWindows1251", extraSeries("Лишняя\u200F" + Numbers + "Текст.\n"),
                   "series.tsv:91: the name in column 1 holds the character \"\u200F\" (U+200F) "
                   "at byte 13, which Windows-1251 cannot hold"},
        TBadSource{"MalformedUtf8", extraSeries("Лишн\xD1" + Numbers + "Текст.\n"),
                   "series.tsv:91: the name in column 1 is not valid UTF-8 at byte 9"},
        TBadSource{"OverlongUtf8", extraSeries("A\xC1\x81" + Numbers + "Текст.\n"),
                   "series.tsv:91: the name in column 1 is not valid UTF-8 at byte 2"},
        TBadSource{"ByteOrderMark",
                   [](std::string& base, std::string&) { base = "\xEF\xBB\xBF" + base; },
                   "base.tsv:1: the file begins with a UTF-8 byte-order mark"},
        TBadSource{
            "BlankLineInside",
            [](std::string&, std::string& series) { series.insert(series.find('\n') + 1, "\n"); },
            "series.tsv:2: a blank line inside the table"},
        TBadSource{
            "TooFewBaseHulls",
            [](std::string& base, std::string&) { base = base.substr(0, base.find('\n') + 1); },
            "base.tsv: 0 base hulls, expected " + std::to_string(BaseRecordCount)},
        TBadSource{"WrongHeader", [](std::string& base, std::string&) { base = "Race\n"; },
                   "base.tsv:1: the header line must read"},
        TBadSource{"EmptyTable", [](std::string& base, std::string&) { base.clear(); },
                   "base.tsv:1: the table is empty; expected the header line"},
        // What a cell cannot hold or the window cannot show on one line, so that dump could
        // not write back what build took.
        TBadSource{"CarriageReturnInside", extraSeries("Лиш\rняя" + Numbers + "Текст.\n"),
                   "series.tsv:91: the name in column 1 holds the control character U+000D at "
                   "byte 7, which a table cannot hold in a cell and the window cannot show on "
                   "one line"},
        TBadSource{"CarriageReturnBeforeALineEnd", extraSeries("Лишняя" + Numbers + "Текст.\r\r\n"),
                   "series.tsv:91: the description in column 16 holds the control character "
                   "U+000D at byte 12"},
        TBadSource{"Nul", extraSeries(std::string("Лиш\0няя", 13) + Numbers + "Текст.\n"),
                   "series.tsv:91: the name in column 1 holds the control character U+0000"},
        TBadSource{"VerticalTab", extraSeries("Лишняя" + Numbers + "Текст.\vЕщё.\n"),
                   "series.tsv:91: the description in column 16 holds the control character "
                   "U+000B"},
        TBadSource{"Delete", extraSeries("Лишняя\x7f" + Numbers + "Текст.\n"),
                   "series.tsv:91: the name in column 1 holds the control character U+007F"},
        TBadSource{"C1ThatWindows1251Holds", extraSeries("Лиш\u0098няя" + Numbers + "Текст.\n"),
                   "series.tsv:91: the name in column 1 holds the control character U+0098"},
        TBadSource{"C1NextLine", extraSeries("Лишняя" + Numbers + "Текст.\u0085\n"),
                   "series.tsv:91: the description in column 16 holds the control character "
                   "U+0085"},
        TBadSource{"ControlInABaseText", baseField(0, "Пеленг\x1bский"),
                   "base.tsv:9: the race text in column 1 holds the control character U+001B"},
        // The information page needs a series for every base hull.
        TBadSource{"SeriesTableOfItsHeaderOnly",
                   [](std::string&, std::string& series) {
                       series = series.substr(0, series.find('\n') + 1);
                   },
                   "series.tsv: no series applies to the base hulls \"Малокский\" \"Рейнджер\" "
                   "(race 0, ship type 0), \"Малокский\" \"Военный\" (race 0, ship type 1)"},
        TBadSource{"OneBaseHullLeftBare",
                   [](std::string&, std::string& series) {
                       series = series.substr(0, series.find('\n') + 1) + "Все" +
                                Numbers.substr(0, 1) + "31\t31" + Numbers.substr(4) +
                                "Текст.\nИные\t15\t32" + Numbers.substr(4) + "Текст.\n";
                   },
                   "series.tsv: no series applies to the base hull \"Гаальский\" \"Дипломат\" "
                   "(race 4, ship type 5); the information page would list no series for it "
                   "and no search would find it"}),
    support::CaseName);

std::string parseProblem(const std::string& series) {
    try {
        parseSourceTables(shippedBase(), series, "base.tsv", "series.tsv");
    } catch (const TSourceError& e) {
        return e.what();
    }
    return {};
}

// A text holds at most what its 16-bit length can say: 65,535 bytes in Windows-1251.
TEST(HullBlock, ATextOf65535BytesIsTakenAndNoLonger) {
    std::string text;
    for (int i = 0; i < 65535; ++i)
        text += "я"; // one byte in Windows-1251, two in UTF-8
    EXPECT_EQ(parseProblem(shippedSeries() + "Лишняя" + Numbers + text + "\n"), "");
    EXPECT_EQ(parseProblem(shippedSeries() + "Лишняя" + Numbers + text + "я\n"),
              "series.tsv:91: the description is longer than 65,535 bytes");
}

// No byte from F8 to FF begins a UTF-8 character; every C1 control is named as a control, not
// as a character Windows-1251 lacks.
TEST(HullBlock, EveryByteThatBeginsNoCharacterAndEveryC1ControlIsNamed) {
    // Each followed by what would complete a four-byte character, were it a lead byte.
    for (int byte = 0xF8; byte <= 0xFF; ++byte)
        EXPECT_EQ(parseProblem(shippedSeries() + "Лиш" + static_cast<char>(byte) +
                               "\x90\x80\x80няя" + Numbers + "Текст.\n"),
                  "series.tsv:91: the name in column 1 is not valid UTF-8 at byte 7; the tables "
                  "are UTF-8 text")
            << byte;
    for (int control = 0x80; control <= 0x9F; ++control) {
        char code[8];
        std::snprintf(code, sizeof code, "U+%04X", control);
        EXPECT_EQ(parseProblem(shippedSeries() + "Лишняя" + Numbers + "Те\xC2" +
                               static_cast<char>(control) + "кст.\n"),
                  std::string("series.tsv:91: the description in column 16 holds the control "
                              "character ") +
                      code +
                      " at byte 5, which a table cannot hold in a cell and the window cannot "
                      "show on one line");
    }
}

// dump writes both tables or neither: a table it may not write is refused before the other is
// replaced.
TEST(HullBlock, DumpWritesBothTablesOrNeither) {
    TTempDir dir;
    TBlockFixture::writeBytes(dir / "block", blockWith("A").fileBytes());
    for (const char* readOnly : {"b.tsv", "s.tsv"}) {
        SCOPED_TRACE(readOnly);
        TBlockFixture::writeBytes(dir / "b.tsv", "old base");
        TBlockFixture::writeBytes(dir / "s.tsv", "old series");
        ASSERT_EQ(::chmod((dir / readOnly).c_str(), 0444), 0);
        const TRun r = hullblock({"dump", dir / "block", dir / "b.tsv", dir / "s.tsv"});
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Errors, "hullblock: " + (dir / readOnly).string() +
                                ": may not be written (mode 444): left alone\n");
        EXPECT_EQ(readWholeFile(dir / "b.tsv"), "old base");
        EXPECT_EQ(readWholeFile(dir / "s.tsv"), "old series");
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"block", "b.tsv", "s.tsv"}));
        ASSERT_EQ(::chmod((dir / readOnly).c_str(), 0644), 0);
    }
}

// An input that is no regular file, or larger than any block, is refused before a byte is read:
// a pipe would be waited on and a device read for ever.
TEST(HullBlock, AnInputThatIsNoFileOrTooLargeIsRefusedUnread) {
    TTempDir dir;
    writeImage(dir / "exe");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    {
        std::ofstream(dir / "huge").flush();
        ASSERT_EQ(::truncate((dir / "huge").c_str(), static_cast<off_t>(MaxBlockBytes) + 1), 0);
    }
    const std::string huge = (dir / "huge").string(), fifo = (dir / "fifo").string();
    struct TCase {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    for (const TCase& c : std::initializer_list<TCase>{
             {{"build", "/dev/zero", Tables / "series.tsv", dir / "out"},
              "/dev/zero: is a device, not a regular file: not read"},
             {{"attach", dir / "exe", fifo}, fifo + ": is a pipe, not a regular file: not read"},
             {{"attach", fifo, dir / "exe"}, fifo + ": is a pipe, not a regular file: not read"},
             {{"dump", fifo, dir / "b.tsv", dir / "s.tsv"},
              fifo + ": is a pipe, not a regular file: not read"},
             {{"attach", dir / "exe", huge},
              huge + ": 4294967296 bytes, more than any hull block can take (4294967295): not "
                     "read"}}) {
        const TRun r = hullblock(c.Arguments);
        EXPECT_EQ(r.Status, 1) << c.Message;
        EXPECT_EQ(r.Errors, "hullblock: " + c.Message + "\n");
        EXPECT_EQ(readWholeFile(dir / "exe"), Image);
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"exe", "fifo", "huge"}));
    }
}

// A program with holes keeps them: attach copies what is there, not the zeros between.
TEST(HullBlock, AttachKeepsASparseProgramSparse) {
    TTempDir dir;
    const off_t length = 64 << 20;
    writeImage(dir / "exe");
    ASSERT_EQ(::truncate((dir / "exe").c_str(), length), 0);
    if (statOf(dir / "exe").st_blocks * 512 >= length / 2)
        GTEST_SKIP() << "the file system keeps no holes";
    TBlockFixture::writeBytes(dir / "block", blockWith("A").fileBytes());
    const TRun r = hullblock({"attach", dir / "exe", dir / "block"});
    EXPECT_EQ(r.Status, 0) << r.Errors;
    std::string expected = Image;
    expected.resize(static_cast<std::size_t>(length));
    EXPECT_TRUE(readWholeFile(dir / "exe") == expected + blockWith("A").fileBytes());
    EXPECT_LT(statOf(dir / "exe").st_blocks * 512, 1 << 20);
}

// The most memory a run of hullblock took, in a child of its own so that no other run counts.
// The child is a copy of this process until hullblock starts, which the peak counts too, so
// only a difference between two runs tells what hullblock itself took.
long peakKilobytesOf(const std::vector<std::string>& arguments) {
    const std::string peak = runInChild([&] {
        const int status = TChild(arguments).wait();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return std::string("failed");
        struct rusage usage {};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        return std::to_string(usage.ru_maxrss);
    });
    return peak == "failed" ? -1 : std::stol(peak);
}

// dump reads the block from the end of a program, and attach copies the program, so that
// neither holds a large program in memory: each takes about what it takes for a small one.
TEST(HullBlock, NeitherDumpNorAttachReadsALargeProgramIntoMemory) {
    TTempDir dir;
    writeImage(dir / "small");
    writeImage(dir / "exe");
    ASSERT_EQ(::truncate((dir / "exe").c_str(), off_t{1} << 30), 0);
    if (statOf(dir / "exe").st_blocks * 512 >= off_t{1} << 29)
        GTEST_SKIP() << "the file system keeps no holes";
    TBlockFixture::writeBytes(dir / "block", blockWith("A").fileBytes());
    const long small = peakKilobytesOf({"attach", dir / "small", dir / "block"});
    ASSERT_GT(small, 0);
    const long attach = peakKilobytesOf({"attach", dir / "exe", dir / "block"});
    const long dump = peakKilobytesOf({"dump", dir / "exe", dir / "b.tsv", dir / "s.tsv"});
    const long bound = small + (128 << 10);
    EXPECT_GT(attach, 0);
    EXPECT_LT(attach, bound) << "kilobytes";
    EXPECT_GT(dump, 0);
    EXPECT_LT(dump, bound) << "kilobytes";
    EXPECT_NE(readWholeFile(dir / "s.tsv").find("\nA\t"), std::string::npos);
}

// An output that is an input, or two outputs that are one file, however spelt, is refused
// before anything is written.
TEST(HullBlock, RefusesAnOutputThatIsAnInputOrAnotherOutput) {
    TTempDir dir;
    const TBlockFixture block = blockWith("A");
    // An executable with a sound block attached, which dump can read. A refusal must then come
    // from the clash of names and not from bad input.
    const std::string program = Image + block.fileBytes();
    TBlockFixture::writeBytes(dir / "prog", program);
    fs::create_directory(dir / "sub");
    fs::create_symlink("prog", dir / "link");
    const std::string b = (dir / "b.tsv").string(), s = (dir / "s.tsv").string();
    struct TCase {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    // The same file is reached by an equal path, through the link and by way of sub/.., so
    // comparing the texts of the paths would miss some. b.tsv doesn't exist at this point, so two
    // outputs must be found equal without a file to compare.
    for (const TCase& c : std::initializer_list<TCase>{
             {{"dump", dir / "prog", dir / "prog", s}, "is the same file as the input"},
             {{"dump", dir / "prog", b, dir / "link"}, "is the same file as the input"},
             {{"dump", dir / "prog", b, b}, "is the same file as the other table"},
             {{"dump", dir / "prog", dir / "sub" / ".." / "b.tsv", b},
              "is the same file as the other table"},
             {{"build", Tables / "base_hulls.tsv", dir / "prog", dir / "link"},
              "is the same file as the input"},
             {{"attach", dir / "prog", dir / "link"}, "is the same file as the block"}}) {
        const TRun r = hullblock(c.Arguments);
        EXPECT_EQ(r.Status, 1) << c.Arguments[0] << " " << c.Arguments[2];
        EXPECT_NE(r.Errors.find(c.Message), std::string::npos) << r.Errors;
        EXPECT_EQ(readWholeFile(dir / "prog"), program);
        // Neither b.tsv nor s.tsv may be there: an output that is fine by itself isn't written
        // when the other one is refused.
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"prog", "sub", "link"}));
    }
}

} // namespace
