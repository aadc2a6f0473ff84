// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "catalogue/cp1251.h"
#include "tests/support/block_fixture.h"
#include "tests/support/expected_texts.h"
#include "tests/support/named_case.h"
#include "tools/hullblock/source_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using support::PrintTo;

namespace fs = std::filesystem;

const std::string Tool = HULLBLOCK_PATH;
const fs::path Tables = SOURCE_TABLES_DIR;

std::string shellWord(const fs::path& p) {
    return "'" + p.string() + "'";
}

struct TRun {
    int Status; // the exit status, or -1 when a signal ended it
    std::string Errors;
};

TRun hullblock(const std::vector<std::string>& arguments) {
    std::string command = Tool;
    for (const auto& a : arguments)
        command += " " + shellWord(a);
    FILE* pipe = ::popen((command + " 2>&1 >/dev/null").c_str(), "r");
    std::string errors;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        errors += buffer;
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, errors};
}

int run(const std::vector<std::string>& arguments) {
    return hullblock(arguments).Status;
}

// Started without waiting for it; its wait status once it ends.
class TChild {
public:
    // uid: run as that user (the test must be root), or -1 as this one.
    explicit TChild(const std::vector<std::string>& arguments, int uid = -1) {
        m_pid = ::fork();
        if (m_pid == 0) {
            if (uid >= 0 &&
                (::setgid(static_cast<gid_t>(uid)) != 0 || ::setuid(static_cast<uid_t>(uid)) != 0))
                ::_exit(126);
            std::vector<char*> argv{const_cast<char*>(Tool.c_str())};
            for (const auto& a : arguments)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            // As a terminal would start it, whatever this test's starter ignores.
            for (int s : {SIGINT, SIGTERM, SIGHUP})
                ::signal(s, SIG_DFL);
            ::execv(Tool.c_str(), argv.data());
            ::_exit(127);
        }
    }
    void signal(int s) const { ::kill(m_pid, s); }
    pid_t pid() const { return m_pid; }
    // Its wait status; one that never ends is killed after a generous bound and fails.
    int wait() const {
        int status = 0;
        for (int i = 0; i < 4000; ++i) {
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
                return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
        ADD_FAILURE() << "hullblock did not end";
        return status;
    }

private:
    pid_t m_pid = -1;
};

// What hullblock takes its turn under: the folder's lock, held here to keep it waiting before it
// writes anything.
class TFolderLocked {
public:
    explicit TFolderLocked(const fs::path& folder)
        : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        EXPECT_EQ(::flock(m_fd, LOCK_EX), 0);
    }
    ~TFolderLocked() { release(); }
    void release() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Whether a process waits for a lock: /proc/locks names each waiter on a "->" line.
bool waitsForALock(pid_t pid) {
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, arrow, kind, advisory, mode;
        long long owner = 0;
        fields >> number >> arrow >> kind >> advisory >> mode >> owner;
        if (arrow == "->" && owner == pid)
            return true;
    }
    return false;
}

// Waits, within a generous bound, until every child waits for the folder's lock.
bool waitUntilLocked(std::initializer_list<const TChild*> children) {
    for (int i = 0; i < 2000; ++i) {
        if (std::all_of(children.begin(), children.end(),
                        [](const TChild* c) { return waitsForALock(c->pid()); }))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::string shippedBase() {
    return readWholeFile(Tables / "base_hulls.tsv");
}
std::string shippedSeries() {
    return readWholeFile(Tables / "series.tsv");
}

TBlockFixture blockWith(const std::string& name) {
    TBlockFixture f;
    f.Prefix.clear();
    f.addSeries(name, "A series.", TBlockFixture::series(1, 1));
    return f;
}

const std::string Image = "\x7f"
                          "ELF image bytes";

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
    const auto blank =
        parseSourceTables(shippedBase() + "\n", shippedSeries() + "\r\n\n", "b", "s");
    EXPECT_EQ(encodeHullBlock(blank), encodeHullBlock(plain));
}

TEST(HullBlock, AttachReplacesTheBlockAlreadyThere) {
    TTempDir dir;
    const TBlockFixture one = blockWith("A");
    TBlockFixture two = one;
    two.addSeries("B", "second.", TBlockFixture::series(2, 2));
    TBlockFixture::writeBytes(dir / "one", one.fileBytes());
    TBlockFixture::writeBytes(dir / "two", two.fileBytes());
    TBlockFixture::writeBytes(dir / "exe", Image);

    ASSERT_EQ(run({"attach", dir / "exe", dir / "one"}), 0);
    EXPECT_EQ(readWholeFile(dir / "exe"), Image + one.fileBytes());
    ASSERT_EQ(run({"attach", dir / "exe", dir / "two"}), 0);
    EXPECT_EQ(readWholeFile(dir / "exe"), Image + two.fileBytes());
    EXPECT_NE(run({"attach", dir / "exe", dir / "exe.none"}), 0);
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"exe", "one", "two"}));
}

// A block the program could not load, or would load into records the tables refuse, is never
// attached: the executable keeps its bytes and nothing is left beside it.
struct TBadBlock {
    const char* Name;
    std::function<void(TBlockFixture&)> Damage;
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
        TBadBlock{"NameTakenTwice",
                  [](TBlockFixture& f) { f.addSeries("a", "Again.", TBlockFixture::series(1, 1)); },
                  "series 1 \"a\": the name is already taken (letter case ignored) by series 0"}),
    support::CaseName);

// A block made elsewhere may leave hulls without a series: attached, with a warning that names
// them.
TEST(HullBlock, AttachWarnsOfBaseHullsLeftBare) {
    TTempDir dir;
    TBlockFixture block = blockWith("A");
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
    EXPECT_NE(r.Errors.find("(race 4, ship type 5); the information page"), std::string::npos);
    EXPECT_EQ(readWholeFile(dir / "exe"), Image + block.fileBytes());
}

// Each text is written back or refused, named by its record: dump writes no table that build
// would not read back.
TEST(HullBlock, DumpRefusesATextNoTableCanHold) {
    TTempDir dir;
    TBlockFixture block = blockWith("A");
    block.Series[0].Name = std::string("A\0B", 3);
    TBlockFixture::writeBytes(dir / "block", block.fileBytes());
    const TRun r = hullblock({"dump", dir / "block", dir / "b.tsv", dir / "s.tsv"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Errors.find("series 0: the name holds the control character U+0000 at byte 2"),
              std::string::npos)
        << r.Errors;
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"block"});
}

TEST(HullBlock, AFolderGivenAsAFileIsNamed) {
    TTempDir dir;
    fs::create_directory(dir / "folder");
    TBlockFixture::writeBytes(dir / "exe", Image);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"dump", dir / "folder", dir / "b.tsv", dir / "s.tsv"},
          {"build", dir / "folder", Tables / "series.tsv", dir / "out"},
          {"attach", dir / "exe", dir / "folder"}}) {
        const TRun r = hullblock(arguments);
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Errors,
                  "hullblock: " + (dir / "folder").string() + ": is a folder, not a file\n");
    }
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"exe", "folder"}));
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
            for (int c = 0; c < column; ++c)
                at = l.find('\t', at) + 1;
            l.replace(at, l.find('\t', at) - at, value);
        }
        out += l + "\n";
        start = end + 1;
    }
    return out;
}

struct TBadSource {
    const char* Name;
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
    try {
        parseSourceTables(base, series, "base.tsv", "series.tsv");
        ADD_FAILURE() << "accepted";
    } catch (const TSourceError& e) {
        EXPECT_NE(std::string(e.what()).find(p.Message), std::string::npos) << e.what();
    }

    TBlockFixture::writeBytes(dir / "base.tsv", base);
    TBlockFixture::writeBytes(dir / "series.tsv", series);
    EXPECT_EQ(run({"build", dir / "base.tsv", dir / "series.tsv", dir / "out"}), 1);
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"base.tsv", "series.tsv"}));
}

const std::string Numbers = "\t1\t1\t0\t0\t0\t0\t0\t0\t0\t0\t100\t100\t0\t1\t";

// A series line appended to the shipped table.
std::function<void(std::string&, std::string&)> extraSeries(const std::string& line) {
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
        TBadSource{"DuplicateYoIgnoringCase", extraSeries("ЧЁРНЫЙ ЧЕРЕП" + Numbers + "Текст.\n"),
                   "series.tsv:91: the name \"ЧЁРНЫЙ ЧЕРЕП\" is already taken"},
        TBadSource{"NotInWindows1251", extraSeries("Лишняя" + Numbers + "Знак ∞ здесь.\n"),
                   "series.tsv:91: the description in column 16 holds the character \"∞\""},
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
            "base.tsv: 0 base hulls, expected 30"},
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

// The files that a command would replace, and how each case sets them up.
struct TTarget {
    const char* Name;
    std::function<void(const TTempDir&)> Prepare; // makes dir/exe (and what goes with it)
    std::vector<std::string> Options;
    bool Replaced;       // exe's content is the new one
    std::string Message; // when refused
    std::function<void(const TTempDir&)> Check = [](const TTempDir&) {};
};

class AttachTarget : public testing::TestWithParam<TTarget> {};

TEST_P(AttachTarget, IsReplacedOnlyAsItsOwnerWouldHaveIt) {
    const TTarget& t = GetParam();
    TTempDir dir;
    const TBlockFixture block = blockWith("A");
    TBlockFixture::writeBytes(dir / "block", block.fileBytes());
    t.Prepare(dir);
    const std::set<std::string> before = namesIn(dir.path());
    std::vector<std::string> arguments = t.Options;
    for (const std::string a : {"attach", "exe", "block"})
        arguments.push_back(a == "attach" ? a : (dir / a).string());
    const TRun r = hullblock(arguments);
    EXPECT_EQ(r.Status, t.Replaced ? 0 : 1) << r.Errors;
    EXPECT_NE(r.Errors.find(t.Message), std::string::npos) << r.Errors;
    EXPECT_EQ(readWholeFile(dir / "exe"), t.Replaced ? Image + block.fileBytes() : Image);
    EXPECT_EQ(namesIn(dir.path()), before) << "a file was left behind or lost";
    t.Check(dir);
}

void writeImage(const fs::path& path) {
    TBlockFixture::writeBytes(path, Image);
}

struct stat statOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

INSTANTIATE_TEST_SUITE_P(
    Files, AttachTarget,
    testing::Values(
        TTarget{"SymbolicLinkIsFollowed",
                [](const TTempDir& d) {
                    fs::create_directory(d / "real");
                    writeImage(d / "real" / "program");
                    fs::create_symlink("real/program", d / "exe");
                },
                {},
                true,
                "",
                [](const TTempDir& d) {
                    EXPECT_TRUE(fs::is_symlink(d / "exe"));
                    EXPECT_EQ(namesIn(d / "real"), std::set<std::string>{"program"});
                }},
        TTarget{"HardLinkIsNotSplit",
                [](const TTempDir& d) {
                    writeImage(d / "exe");
                    fs::create_hard_link(d / "exe", d / "other");
                },
                {},
                false,
                "has 2 hard links",
                [](const TTempDir& d) { EXPECT_EQ(readWholeFile(d / "other"), Image); }},
        TTarget{"HardLinkSplitWhenAsked",
                [](const TTempDir& d) {
                    writeImage(d / "exe");
                    fs::create_hard_link(d / "exe", d / "other");
                },
                {"--split-hard-links"},
                true,
                "",
                [](const TTempDir& d) {
                    EXPECT_EQ(readWholeFile(d / "other"), Image);
                    EXPECT_EQ(statOf(d / "other").st_nlink, 1u);
                }},
        TTarget{"ReadOnlyIsRefused",
                [](const TTempDir& d) {
                    writeImage(d / "exe");
                    ::chmod((d / "exe").c_str(), 0555);
                },
                {},
                false,
                "may not be written (mode 555)",
                [](const TTempDir& d) { EXPECT_EQ(statOf(d / "exe").st_mode & 07777, 0555u); }},
        TTarget{"ModeAndOwnerAreKept",
                [](const TTempDir& d) {
                    writeImage(d / "exe");
                    if (::geteuid() == 0) {
                        EXPECT_EQ(::chown((d / "exe").c_str(), 65534, 65534), 0);
                    }
                    ::chmod((d / "exe").c_str(), 04751);
                },
                {},
                true,
                "",
                [](const TTempDir& d) {
                    const struct stat st = statOf(d / "exe");
                    EXPECT_EQ(st.st_mode & 07777, 04751u);
                    if (::geteuid() == 0) {
                        EXPECT_EQ(st.st_uid, 65534u);
                        EXPECT_EQ(st.st_gid, 65534u);
                    }
                }},
        TTarget{
            "UnrelatedTmpFileIsLeftAlone",
            [](const TTempDir& d) {
                writeImage(d / "exe");
                TBlockFixture::writeBytes(d / "exe.tmp", "someone's notes");
            },
            {},
            true,
            "",
            [](const TTempDir& d) { EXPECT_EQ(readWholeFile(d / "exe.tmp"), "someone's notes"); }},
        TTarget{"PlantedTmpLinkIsNotFollowed",
                [](const TTempDir& d) {
                    writeImage(d / "exe");
                    TBlockFixture::writeBytes(d / "victim", "precious");
                    fs::create_symlink("victim", d / "exe.tmp");
                },
                {},
                true,
                "",
                [](const TTempDir& d) {
                    EXPECT_EQ(readWholeFile(d / "victim"), "precious");
                    EXPECT_TRUE(fs::is_symlink(d / "exe.tmp"));
                    EXPECT_FALSE(fs::is_symlink(d / "exe"));
                }}),
    support::CaseName);

// In a folder that others may write too, another user's file is never taken over: neither
// one they may not write nor one they may write but whose owner a replacement would change.
TEST(HullBlock, AnotherUsersFileIsNeitherReplacedNorTakenOver) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run hullblock as another user";
    TTempDir dir;
    ::chmod(dir.path().c_str(), 01777 & ~01000); // shared, without the sticky bit
    TBlockFixture::writeBytes(dir / "block", blockWith("A").fileBytes());
    for (const mode_t mode : {mode_t{0644}, mode_t{0666}}) {
        SCOPED_TRACE(mode);
        writeImage(dir / "exe");
        ::chmod((dir / "exe").c_str(), mode);
        const int status = TChild({"attach", dir / "exe", dir / "block"}, 65534).wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(readWholeFile(dir / "exe"), Image);
        EXPECT_EQ(statOf(dir / "exe").st_uid, 0u);
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"block", "exe"}));
    }
}

// A symbolic link is followed where the system would follow it for this user: not another
// user's link in a sticky folder that everyone may write, unless the folder is that user's.
struct TLinkCase {
    const char* Name;
    mode_t FolderMode;
    uid_t FolderOwner;
    uid_t LinkOwner;
    bool Followed;
    bool LinkIsAFolder = false; // the link stands for a folder on the way, not for the file
    bool Attach = false;        // attach to the file it leads to, instead of a build
};

class LinkInASharedFolder : public testing::TestWithParam<TLinkCase> {};

TEST_P(LinkInASharedFolder, IsFollowedOnlyWhereTheSystemWouldFollowIt) {
    const TLinkCase& c = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link another user (65534) as its owner";
    TTempDir dir;
    fs::create_directory(dir / "shared");
    ASSERT_EQ(::chown((dir / "shared").c_str(), c.FolderOwner, c.FolderOwner), 0);
    ASSERT_EQ(::chmod((dir / "shared").c_str(), c.FolderMode), 0);
    fs::create_directory(dir / "real");
    const std::string precious = c.Attach ? Image : std::string("root's precious file");
    TBlockFixture::writeBytes(dir / "real" / "file", precious);
    const fs::path link = dir / "shared" / (c.LinkIsAFolder ? "folder" : "file");
    fs::create_symlink(c.LinkIsAFolder ? dir / "real" : dir / "real" / "file", link);
    ASSERT_EQ(::lchown(link.c_str(), c.LinkOwner, c.LinkOwner), 0);
    const fs::path target = c.LinkIsAFolder ? link / "file" : link;

    TBlockFixture::writeBytes(dir / "block", blockWith("A").fileBytes());
    const TRun r =
        c.Attach ? hullblock({"attach", target, dir / "block"})
                 : hullblock({"build", Tables / "base_hulls.tsv", Tables / "series.tsv", target});
    if (c.Followed) {
        EXPECT_EQ(r.Status, 0) << r.Errors;
        EXPECT_NE(readWholeFile(dir / "real" / "file"), precious);
    } else {
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Errors, "hullblock: " + link.string() + ": a symbolic link of user " +
                                std::to_string(c.LinkOwner) +
                                " in a sticky folder that everyone may write, which belongs to "
                                "user " +
                                std::to_string(c.FolderOwner) +
                                ": not followed, since its owner could lead this write to any "
                                "file (the system follows no such link either): refused\n");
        EXPECT_EQ(readWholeFile(dir / "real" / "file"), precious);
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(namesIn(dir / "real"), std::set<std::string>{"file"});
    EXPECT_EQ(namesIn(dir / "shared"), std::set<std::string>{link.filename().string()});
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkInASharedFolder,
    testing::Values(
        TLinkCase{"AnotherUsersLinkInAStickySharedFolder", 01777, 0, 65534, false},
        TLinkCase{"AnotherUsersLinkToAnExecutable", 01777, 0, 65534, false, false, true},
        TLinkCase{"AnotherUsersLinkToAFolderOnTheWay", 01777, 0, 65534, false, true},
        TLinkCase{"OwnLinkInAStickySharedFolder", 01777, 0, 0, true},
        TLinkCase{"TheFolderOwnersLink", 01777, 65534, 65534, true},
        TLinkCase{"AnotherUsersLinkInASharedFolderWithoutStickyBit", 0777, 0, 65534, true},
        TLinkCase{"AnotherUsersLinkInAStickyFolderOthersMayNotWrite", 01775, 0, 65534, true}),
    support::CaseName);

// A temporary has a name only for the moment before it is renamed into place; one that a run
// killed in that moment left is removed by the next run into the same file, and nothing else.
TEST(HullBlock, ARunRemovesTheTemporaryAKilledRunLeftAndNothingElse) {
    TTempDir dir;
    TBlockFixture::writeBytes(dir / "block", blockWith("A").fileBytes());
    writeImage(dir / "exe");
    TBlockFixture::writeBytes(dir / ".exe.hullblock.Ab12Cd", "left by a killed run");
    const std::set<std::string> kept = {".exe.hullblock.Ab12C",
                                        ".exe.hullblock.Ab12Cd.txt",
                                        ".exe.backup",
                                        ".exe.Ab12Cd",
                                        ".other.hullblock.Ab12Cd",
                                        ".exe.hullblock.Zz99Zz",
                                        ".exe.hullblock.Hh11Hh",
                                        "hard"};
    for (const auto& name : kept)
        if (name != ".exe.hullblock.Zz99Zz" && name != "hard")
            TBlockFixture::writeBytes(dir / name, "someone's");
    fs::create_symlink("exe", dir / ".exe.hullblock.Zz99Zz"); // not a regular file
    fs::create_hard_link(dir / ".exe.hullblock.Hh11Hh", dir / "hard");
    std::set<std::string> expected = kept;
    if (::geteuid() == 0) {
        TBlockFixture::writeBytes(dir / ".exe.hullblock.Ot44Er", "another user's");
        ASSERT_EQ(::chown((dir / ".exe.hullblock.Ot44Er").c_str(), 65534, 65534), 0);
        expected.insert(".exe.hullblock.Ot44Er");
    }
    expected.insert({"block", "exe"});

    const TRun r = hullblock({"attach", dir / "exe", dir / "block"});
    EXPECT_EQ(r.Status, 0) << r.Errors;
    EXPECT_EQ(namesIn(dir.path()), expected);
    EXPECT_EQ(readWholeFile(dir / "exe"), Image + blockWith("A").fileBytes());
}

// SIGKILL at any moment of an attach: the executable is always the whole old or the whole new
// file, and at most a temporary of the pattern above is left, which the next run removes.
TEST(HullBlock, AKilledAttachLeavesTheTargetWholeAndNothingTheNextRunKeeps) {
    TTempDir dir;
    const std::string image = Image + std::string(8 << 20, 'x');
    const std::string blocks[] = {blockWith("A").fileBytes(), blockWith("B").fileBytes()};
    TBlockFixture::writeBytes(dir / "a", blocks[0]);
    TBlockFixture::writeBytes(dir / "b", blocks[1]);
    TBlockFixture::writeBytes(dir / "exe", image + blocks[0]);
    const std::set<std::string> files = {"a", "b", "exe"};

    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(TChild({"attach", dir / "exe", dir / "b"}).wait(), 0);
    const auto whole = std::chrono::steady_clock::now() - started;
    std::mt19937 random(20);
    std::set<std::string> leftBehind;
    const int kills = 40;
    for (int i = 0; i < kills; ++i) {
        const TChild child({"attach", dir / "exe", dir / (i % 2 ? "b" : "a")});
        std::this_thread::sleep_for(whole * std::uniform_real_distribution<>(0, 1.2)(random));
        child.signal(SIGKILL);
        child.wait();
        const std::string now = readWholeFile(dir / "exe");
        EXPECT_TRUE(now == image + blocks[0] || now == image + blocks[1]) << "kill " << i;
        std::set<std::string> extra;
        for (const auto& name : namesIn(dir.path()))
            if (!files.count(name))
                extra.insert(name);
        // Each run removes what the one before it left before it names its own.
        EXPECT_LE(extra.size(), 1u) << "kill " << i;
        for (const auto& name : extra) {
            EXPECT_TRUE(name.starts_with(".exe.hullblock.") && name.size() == 21)
                << "kill " << i << " left " << name;
            leftBehind.insert(name);
        }
    }
    std::cout << leftBehind.size() << " of " << kills << " kills left a temporary\n";
    ASSERT_EQ(TChild({"attach", dir / "exe", dir / "a"}).wait(), 0);
    EXPECT_EQ(namesIn(dir.path()), files);
}

// A name that nearly fills the limit still leaves room for its temporary's.
class LongName : public testing::TestWithParam<std::string> {};

TEST_P(LongName, CanBeCreatedAndReplaced) {
    TTempDir dir;
    const fs::path out = dir / GetParam();
    for (int run = 0; run < 2; ++run) {
        const TRun r = hullblock({"build", Tables / "base_hulls.tsv", Tables / "series.tsv", out});
        EXPECT_EQ(r.Status, 0) << "run " << run << ": " << r.Errors;
    }
    EXPECT_EQ(decodeHullBlock(readWholeFile(out)).Series.size(), 89u);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{GetParam()});
}

std::string repeated(const std::string& unit, std::size_t times) {
    std::string s;
    for (std::size_t i = 0; i < times; ++i)
        s += unit;
    return s;
}

INSTANTIATE_TEST_SUITE_P(Names, LongName,
                         testing::Values(std::string(248, 'n'), std::string(255, 'n'),
                                         repeated("я", 127), repeated("я", 120) + ".block"),
                         [](const auto& info) {
                             return "Bytes" + std::to_string(info.param.size()) +
                                    (info.param[0] == 'n' ? "" : "Cyrillic");
                         });

// A new output is made as any new file is, 0666 less the umask, not with its temporary's 0600.
class NewFileMode : public testing::TestWithParam<mode_t> {};

TEST_P(NewFileMode, IsWhatTheUmaskLeaves) {
    TTempDir dir;
    char mask[8];
    std::snprintf(mask, sizeof mask, "%03o", static_cast<unsigned>(GetParam()));
    const std::string command = std::string("umask ") + mask + "; exec " + shellWord(Tool) +
                                " build " + shellWord(Tables / "base_hulls.tsv") + " " +
                                shellWord(Tables / "series.tsv") + " " + shellWord(dir / "out");
    ASSERT_EQ(std::system(("sh -c " + shellWord(command)).c_str()), 0);
    EXPECT_EQ(statOf(dir / "out").st_mode & 07777, 0666 & ~GetParam());
}

INSTANTIATE_TEST_SUITE_P(Umasks, NewFileMode, testing::Values(0, 022, 027, 077),
                         [](const auto& info) {
                             char name[16];
                             std::snprintf(name, sizeof name, "Umask%03o",
                                           static_cast<unsigned>(info.param));
                             return std::string(name);
                         });

// An output that is an input, or two outputs that are one file, however spelt, is refused
// before anything is written.
TEST(HullBlock, RefusesAnOutputThatIsAnInputOrAnotherOutput) {
    TTempDir dir;
    const TBlockFixture block = blockWith("A");
    const std::string program = Image + block.fileBytes();
    TBlockFixture::writeBytes(dir / "prog", program);
    fs::create_directory(dir / "sub");
    fs::create_symlink("prog", dir / "link");
    const std::string b = (dir / "b.tsv").string(), s = (dir / "s.tsv").string();
    struct TCase {
        std::vector<std::string> Arguments;
        std::string Message;
    };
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
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"prog", "sub", "link"}));
    }
}

// Ended by a signal while it waits for its turn: nothing is left, the target stays.
class Interrupted : public testing::TestWithParam<int> {};

TEST_P(Interrupted, RunLeavesNoTemporaryAndTheTargetWhole) {
    TTempDir dir;
    TBlockFixture::writeBytes(dir / "block", blockWith("A").fileBytes());
    writeImage(dir / "exe");
    TFolderLocked lock(dir.path());
    const TChild child({"attach", dir / "exe", dir / "block"});
    ASSERT_TRUE(waitUntilLocked({&child}));
    child.signal(GetParam());
    const int status = child.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << status;
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"block", "exe"}));
    EXPECT_EQ(readWholeFile(dir / "exe"), Image);
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return "Signal" + std::to_string(info.param); });

TEST(HullBlock, ARunOverItsFileSizeLimitLeavesNoTemporary) {
    TTempDir dir;
    const std::string command = "ulimit -f 4; exec " + shellWord(Tool) + " build " +
                                shellWord(Tables / "base_hulls.tsv") + " " +
                                shellWord(Tables / "series.tsv") + " " + shellWord(dir / "out");
    const int status = std::system(("sh -c " + shellWord(command) + " 2>/dev/null").c_str());
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

// Two builds into one target at once: the one that takes its turn second finds the target
// replaced since it began and says so, so that exactly one reports success and its block is the one
// kept.
TEST(HullBlock, ConcurrentBuildsNeverBothClaimTheTarget) {
    TTempDir dir;
    TBlockFixture::writeBytes(dir / "series2.tsv",
                              shippedSeries() + "Лишняя" + Numbers + "Текст.\n");
    TFolderLocked lock(dir.path());
    const TChild first({"build", Tables / "base_hulls.tsv", Tables / "series.tsv", dir / "out"});
    const TChild second({"build", Tables / "base_hulls.tsv", dir / "series2.tsv", dir / "out"});
    ASSERT_TRUE(waitUntilLocked({&first, &second}));
    lock.release();
    const int a = first.wait(), b = second.wait();
    ASSERT_TRUE(WIFEXITED(a) && WIFEXITED(b));
    EXPECT_EQ((WEXITSTATUS(a) == 0) + (WEXITSTATUS(b) == 0), 1) << "exactly one succeeds";
    const auto content = decodeHullBlock(readWholeFile(dir / "out"));
    EXPECT_EQ(content.Series.size(), WEXITSTATUS(a) == 0 ? 89u : 90u);
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"out", "series2.tsv"}));
}

} // namespace
