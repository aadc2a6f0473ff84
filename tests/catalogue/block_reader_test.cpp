// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "catalogue/block_reader.h"
#include "tests/support/block_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/expected_texts.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

using support::PrintTo;

// "Loaded", "Damaged" or the error's text.
std::string outcomeOf(const std::filesystem::path& path, THullCatalogue& catalogue) {
    // Only TReadError becomes text; another exception escapes and fails the test.
    try {
        return loadHullBlock(path, catalogue) == TLoadResult::Loaded ? "Loaded" : "Damaged";
    } catch (const TReadError& e) {
        return e.what();
    }
}

// Series i gets rarity i + 1, never 0, so a record that was read differs from one left zeroed.
TBlockFixture withSeries(int count) {
    TBlockFixture f;
    for (int i = 0; i < count; ++i)
        f.addSeries("S" + std::to_string(i), "Description " + std::to_string(i),
                    TBlockFixture::series(AllRacesMask, AllShipTypesMask, i + 1));
    return f;
}

struct TBadBlock {
    const char* Name;
    std::function<void(TBlockFixture&)> Damage;
    std::string Outcome;
};

class BadBlock : public testing::TestWithParam<TBadBlock> {};

TEST_P(BadBlock, GivesItsOutcome) {
    TTempDir dir;
    TBlockFixture f = withSeries(2);
    GetParam().Damage(f);
    THullCatalogue catalogue;
    EXPECT_EQ(outcomeOf(f.write(dir / "exe"), catalogue), GetParam().Outcome);
}

const std::string Short(ShortReadText);
const std::string BadSeek(BadSeekText);

// The trailer counts back from the end of the file to the start of the block. A value beyond the
// file size gives a negative position and a failed seek; one with the top bit set must do the
// same, so it is not taken as a negative number. The value 36 leaves one byte fewer than the
// 37-character magic and ends in a short read, while a value equal to the file size lands on byte
// 0, where the bytes do not match the magic.
INSTANTIATE_TEST_SUITE_P(
    Reader, BadBlock,
    testing::Values(
        TBadBlock{"WellFormed", [](TBlockFixture&) {}, "Loaded"},
        TBadBlock{"NoBlockTrailerZero", [](TBlockFixture& f) { f.Trailer = 0; }, "Damaged"},
        TBadBlock{"TrailerBeyondFileStart", [](TBlockFixture& f) { f.Trailer = 1'000'000; },
                  BadSeek},
        TBadBlock{"TrailerWithTopBitSet", [](TBlockFixture& f) { f.Trailer = 0x80000000LL; },
                  BadSeek},
        TBadBlock{"TrailerOne", [](TBlockFixture& f) { f.Trailer = 1; }, Short},
        TBadBlock{"TrailerFourIsTheTrailerItself", [](TBlockFixture& f) { f.Trailer = 4; }, Short},
        TBadBlock{"TrailerThirtySix", [](TBlockFixture& f) { f.Trailer = 36; }, Short},
        TBadBlock{"WrongMagic", [](TBlockFixture& f) { f.Magic[0] = 'X'; }, "Damaged"},
        TBadBlock{"MagicInOtherCase",
                  [](TBlockFixture& f) { f.Magic = "QUARZELINTHOVEN HULL DESCRIPTION FILE"; },
                  "Damaged"},
        TBadBlock{"EndsInsideRecordCount",
                  [](TBlockFixture& f) { f.TruncateTo = RecordCountOffset + 1; }, Short},
        TBadBlock{"EndsInsideBaseRecord",
                  [](TBlockFixture& f) { f.TruncateTo = f.baseRecordAt(6) + 10; }, Short},
        TBadBlock{"EndsInsideSeriesRecord",
                  [](TBlockFixture& f) { f.TruncateTo = f.seriesRecordAt(0) + 5; }, Short},
        TBadBlock{"SkippedTextRunsPastEnd",
                  [](TBlockFixture& f) {
                      // One base record whose text claims 300 bytes, cut after its 2-byte length
                      // and 10 of them. Moving past the end of a file is no error in itself, so
                      // the skip has to come out as a short read all the same.
                      f.Series.clear();
                      f.Base.resize(1);
                      f.BaseText.assign(300, 'x');
                      f.RecordCount = BaseRecordCount;
                      f.TruncateTo = FirstRecordOffset + 2 + 10;
                  },
                  Short},
        TBadBlock{"RecordCountBelowThirty",
                  [](TBlockFixture& f) { f.RecordCount = BaseRecordCount - 1; }, Short},
        TBadBlock{"ExtraBytesBeforeTrailerIgnored",
                  [](TBlockFixture& f) { f.Padding = std::string(100, '\xAB'); }, "Loaded"},
        TBadBlock{
            "TrailerEqualsFileSize",
            [](TBlockFixture& f) { f.Trailer = static_cast<long long>(f.fileBytes().size()); },
            "Damaged"}),
    support::CaseName);

TEST(Reader, LoadsEveryRecordInPlace) {
    TTempDir dir;
    TBlockFixture f;
    // Base records run by race and then type: record 7 is race 7 / 6 = 1 and type 7 % 6 = 1, which
    // is why it turns up in BaseHulls[1][1].
    f.Base[7] = TBlockFixture::base(1, 1, 5, 4);
    f.addSeries("Первая", "Описание один.", TBlockFixture::series(3, 5, 7));
    f.addSeries("", "", TBlockFixture::series(1, 1, 2)); // empty texts keep their index
    f.addSeries("Третья", "Описание три.", TBlockFixture::series(16, 32, 9));
    THullCatalogue c;
    ASSERT_EQ(outcomeOf(f.write(dir / "exe"), c), "Loaded");

    EXPECT_EQ(c.BaseHulls[1][1].Weapons, 5);
    EXPECT_EQ(c.BaseHulls[1][1].Artifacts, 4);
    EXPECT_EQ(c.BaseHulls[4][5].RaceMask, 16);
    EXPECT_EQ(c.BaseHulls[4][5].TypeMask, 32);
    ASSERT_EQ(c.SeriesHulls.size(), 3u);
    EXPECT_EQ(c.SeriesNames, (TStringList{"Первая", "", "Третья"}));
    EXPECT_EQ(c.SeriesDescriptions, (TStringList{"Описание один.", "", "Описание три."}));
    EXPECT_EQ(c.SeriesHulls[2].Rarity, 9);
    EXPECT_EQ(c.SeriesHulls[1].TypeMask, 1);
}

TEST(Reader, CountOfThirtyLoadsNoSeries) {
    TTempDir dir;
    TBlockFixture f;
    THullCatalogue c;
    ASSERT_EQ(outcomeOf(f.write(dir / "exe"), c), "Loaded");
    EXPECT_TRUE(c.SeriesHulls.empty());
    EXPECT_TRUE(c.SeriesNames.empty());
    EXPECT_TRUE(c.SeriesDescriptions.empty());
}

TEST(Reader, BaseTextsOfAnyContentAreSkipped) {
    TTempDir dir;
    TBlockFixture f = withSeries(1);
    // The length is given because the first byte is a zero, which would otherwise end the literal
    // at once: 3 odd bytes, a space and 15 letters make 19.
    f.BaseText = std::string("\0\xff\x01 Quarzelinthoven", 19);
    THullCatalogue c;
    ASSERT_EQ(outcomeOf(f.write(dir / "exe"), c), "Loaded");
    EXPECT_EQ(c.SeriesNames, (TStringList{"S0"}));
    EXPECT_EQ(c.BaseHulls[2][3].TypeMask, 8);
}

TEST(Reader, FailureDuringSeriesKeepsWhatWasRead) {
    TTempDir dir;
    TBlockFixture f = withSeries(3);
    // Cut inside the second series' description: its name is read, its description is not.
    f.TruncateTo = static_cast<long long>(f.seriesRecordAt(1) + 2 + 2 + 2 + 3);
    THullCatalogue c;
    // The cut passes the 2-byte name length, the 2 bytes of S1 and the 2-byte description length,
    // then leaves 3 of the 13 bytes of "Description 1".
    EXPECT_EQ(outcomeOf(f.write(dir / "exe"), c), Short);
    ASSERT_EQ(c.SeriesHulls.size(), 3u) << "sized before the series are read";
    EXPECT_EQ(c.SeriesHulls[0].Rarity, 1);
    // A series' 18-byte record follows its two texts, so this one stays zero although its name was
    // read.
    EXPECT_EQ(c.SeriesHulls[1].RaceMask, 0);
    EXPECT_EQ(c.SeriesHulls[2].RaceMask, 0);
    EXPECT_EQ(c.SeriesNames, (TStringList{"S0", "S1"}));
    EXPECT_EQ(c.SeriesDescriptions, (TStringList{"Description 0"}));
    EXPECT_EQ(c.BaseHulls[4][5].TypeMask, 32);
}

TEST(Reader, FailureDuringBaseRecordsLeavesTheRestZero) {
    TTempDir dir;
    TBlockFixture f = withSeries(2);
    f.TruncateTo = f.baseRecordAt(7) + 20; // inside base record 7
    THullCatalogue c;
    EXPECT_EQ(outcomeOf(f.write(dir / "exe"), c), Short);
    // Record 6 is race 1, type 0 and was complete, hence mask 2; record 7 was cut and its mask
    // stays 0.
    EXPECT_EQ(c.BaseHulls[1][0].RaceMask, 2);
    EXPECT_EQ(c.BaseHulls[1][1].RaceMask, 0);
    EXPECT_EQ(c.BaseHulls[4][5].RaceMask, 0);
    // The series list is sized only once the base records are in.
    EXPECT_TRUE(c.SeriesHulls.empty());
}

TEST(Reader, CountBelowThirtyAsksForWrappedSeriesCount) {
    TTempDir dir;
    TBlockFixture f = withSeries(2);
    f.RecordCount = 29;
    THullCatalogue c;
    EXPECT_EQ(outcomeOf(f.write(dir / "exe"), c), Short);
    // The series count is the record count less 30, kept in 16 bits: 29 - 30 = -1 becomes 65535.
    // The list takes that size first, then the two series present are read and the third runs out
    // of file.
    EXPECT_EQ(c.SeriesHulls.size(), 65535u);
    EXPECT_EQ(c.SeriesNames.size(), 2u);
}

TEST(Reader, DamagedBlockReadsNothingIntoTheCatalogue) {
    TTempDir dir;
    TBlockFixture f = withSeries(2);
    f.Magic.back() = 'E';
    THullCatalogue c;
    EXPECT_EQ(outcomeOf(f.write(dir / "exe"), c), "Damaged");
    EXPECT_EQ(c.BaseHulls[0][0].RaceMask, 0);
    EXPECT_TRUE(c.SeriesHulls.empty());
}

TEST(Reader, FileSystemFailuresCarryTheirTexts) {
    TTempDir dir;
    THullCatalogue c;
    EXPECT_EQ(outcomeOf(dir / "missing", c), FileNotFoundText);
    EXPECT_EQ(outcomeOf(dir / "no-such-folder" / "exe", c), readtexts::InvalidFilename);
    TBlockFixture::writeBytes(dir / "tiny", "ab");
    EXPECT_EQ(outcomeOf(dir / "tiny", c), BadSeek) << "a position before the start of the file";
    TBlockFixture::writeBytes(dir / "empty", "");
    EXPECT_EQ(outcomeOf(dir / "empty", c), BadSeek);
#ifdef _WIN32
    EXPECT_EQ(outcomeOf(dir.path(), c), readtexts::AccessDenied) << "a folder";
#else
    EXPECT_EQ(outcomeOf(dir.path(), c), "I/O error 21") << "a folder: EISDIR";
#endif
}

// The number reported for a position before the start is the one the system itself gives.
TEST(Reader, ASeekBeforeTheStartFailsWithTheSystemsNumber) {
    TTempDir dir;
    const auto path = dir / "tiny";
    TBlockFixture::writeBytes(path, "ab");
    int systemNumber = 0;
#ifdef _WIN32
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER before{};
    before.QuadPart = -2;
    EXPECT_FALSE(::SetFilePointerEx(file, before, nullptr, FILE_BEGIN));
    systemNumber = static_cast<int>(::GetLastError());
    ::CloseHandle(file);
#else
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::lseek(fd, -2, SEEK_SET), -1);
    systemNumber = errno;
    ::close(fd);
#endif
    THullCatalogue c;
    try {
        loadHullBlock(path, c);
        ADD_FAILURE() << "a trailer past the start loaded";
    } catch (const TReadError& e) {
        EXPECT_EQ(e.systemError(), systemNumber);
        EXPECT_EQ(e.what(), "I/O error " + std::to_string(systemNumber));
    }
}

#ifndef _WIN32
// The system's numbers to the texts the user reads: the conditions the texts name, each by every
// number that says it, and any other number as itself.
TEST(Reader, SystemErrorNumbersCarryTheirTexts) {
    TTempDir dir;
    const auto inFolder = dir / "exe";
    const auto inMissingFolder = dir / "no-such-folder" / "exe";
    const auto io = [](int number) {
        return std::string(readtexts::IoErrorPrefix) + std::to_string(number);
    };
    const struct {
        const char* Name;
        int Number;
        std::filesystem::path Path;
        std::string Text;
    } numbers[] = {
        {"ENOENT", ENOENT, inFolder, std::string(FileNotFoundText)},
        {"ENOENT, no path", ENOENT, {}, std::string(FileNotFoundText)},
        {"ENOENT, the folder missing", ENOENT, inMissingFolder,
         std::string(readtexts::InvalidFilename)},
        {"ENOTDIR", ENOTDIR, inFolder, std::string(readtexts::InvalidFilename)},
        {"EMFILE", EMFILE, inFolder, std::string(readtexts::TooManyOpenFiles)},
        {"ENFILE", ENFILE, inFolder, std::string(readtexts::TooManyOpenFiles)},
        {"EACCES", EACCES, inFolder, std::string(readtexts::AccessDenied)},
        {"EPERM", EPERM, inFolder, std::string(readtexts::AccessDenied)},
        {"EISDIR", EISDIR, inFolder, io(EISDIR)},
        {"EIO", EIO, inFolder, io(EIO)},
        {"EINVAL", EINVAL, inFolder, io(EINVAL)},
        {"ENOSPC", ENOSPC, inFolder, io(ENOSPC)},
        {"EROFS", EROFS, inFolder, io(EROFS)},
        {"ELOOP", ELOOP, inFolder, io(ELOOP)},
        {"ENAMETOOLONG", ENAMETOOLONG, inFolder, io(ENAMETOOLONG)},
        {"EOVERFLOW", EOVERFLOW, inFolder, io(EOVERFLOW)},
        {"ENXIO", ENXIO, inFolder, io(ENXIO)},
        {"EBADF", EBADF, inFolder, io(EBADF)},
        {"EINTR", EINTR, inFolder, io(EINTR)},
    };
    for (const auto& n : numbers) {
        const TReadError error = TReadError::fromSystemError(n.Number, n.Path);
        EXPECT_EQ(error.what(), n.Text) << n.Name;
        EXPECT_EQ(error.systemError(), n.Number) << n.Name;
    }
    EXPECT_EQ(TReadError::readBeyondEnd().what(), ShortReadText);
    EXPECT_EQ(TReadError::readBeyondEnd().systemError(), 0);
}

// A path through a file that is no folder: the system says ENOTDIR, the user reads of the name.
TEST(Reader, APathThroughAFileIsAnInvalidFilename) {
    TTempDir dir;
    TBlockFixture::writeBytes(dir / "file", "ab");
    THullCatalogue c;
    EXPECT_EQ(outcomeOf(dir / "file" / "exe", c), readtexts::InvalidFilename);
}
#endif

#ifdef _WIN32
// Windows' own numbers carry the texts of the same conditions as on other systems.
TEST(Reader, WindowsErrorNumbersCarryTheirTexts) {
    const std::pair<int, std::string_view> numbers[] = {
        {ERROR_FILE_NOT_FOUND, readtexts::FileNotFound},
        {ERROR_PATH_NOT_FOUND, readtexts::InvalidFilename},
        {ERROR_TOO_MANY_OPEN_FILES, readtexts::TooManyOpenFiles},
        {ERROR_ACCESS_DENIED, readtexts::AccessDenied},
        {ERROR_SHARING_VIOLATION, "I/O error 32"},
        {ERROR_INVALID_HANDLE, "I/O error 6"},
        {ERROR_INVALID_NAME, "I/O error 123"},
        {ERROR_DISK_FULL, "I/O error 112"},
        {ERROR_NEGATIVE_SEEK, BadSeekText}};
    for (const auto& [number, text] : numbers)
        EXPECT_EQ(TReadError::fromSystemError(number).what(), text) << number;
}

// Others may read and write the file meanwhile; a holder that shares nothing keeps it closed.
TEST(Reader, OpensAFileOthersWriteMeanwhile) {
    TTempDir dir;
    const auto path = withSeries(1).write(dir / "exe");
    THullCatalogue c;
    for (const auto& [share, outcome] :
         {std::pair<DWORD, std::string>{FILE_SHARE_READ | FILE_SHARE_WRITE, "Loaded"},
          std::pair<DWORD, std::string>{0, "I/O error 32"}}) {
        const HANDLE writer = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(writer, INVALID_HANDLE_VALUE);
        EXPECT_EQ(outcomeOf(path, c), outcome) << "shared " << share;
        ::CloseHandle(writer);
    }
}
#endif

// Descriptor limits and users are POSIX; Windows has neither setrlimit nor setuid.
#ifndef _WIN32
TEST(Reader, TooManyOpenFiles) {
    TTempDir dir;
    const auto path = withSeries(1).write(dir / "exe");
    const std::string outcome = runInChild([&] {
        const rlimit limit{3, 3}; // standard input, output and error only
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return std::string("setrlimit failed");
        THullCatalogue c;
        return outcomeOf(path, c);
    });
    EXPECT_EQ(outcome, readtexts::TooManyOpenFiles);
}

TEST(Reader, AccessDenied) {
    TTempDir dir;
    const auto path = withSeries(1).write(dir / "exe");
    std::filesystem::permissions(path, std::filesystem::perms::none);
    // Root reads any file, so the check runs as an unprivileged user in a child.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const std::string outcome = runInChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return std::string("could not drop privileges");
        THullCatalogue c;
        return outcomeOf(path, c);
    });
    EXPECT_EQ(outcome, readtexts::AccessDenied);
}

// The file is closed on every path: loading many times leaves no descriptor open.
TEST(Reader, ClosesTheFileOnEveryOutcome) {
    TTempDir dir;
    TBlockFixture good = withSeries(1);
    TBlockFixture damaged = withSeries(1);
    damaged.Trailer = 0;
    TBlockFixture shortBlock = withSeries(1);
    shortBlock.TruncateTo = 50;
    const auto paths = {good.write(dir / "a"), damaged.write(dir / "b"),
                        shortBlock.write(dir / "c")};
    const std::string outcome = runInChild([&] {
        const rlimit limit{16, 16};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return std::string("setrlimit failed");
        for (int i = 0; i < 50; ++i) {
            for (const auto& p : paths) {
                THullCatalogue c;
                const std::string o = outcomeOf(p, c);
                if (o == readtexts::TooManyOpenFiles)
                    return o;
            }
        }
        return std::string("ok");
    });
    EXPECT_EQ(outcome, "ok");
}
#endif

} // namespace
