// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// Faults of the file system and the reading layer: each injected failure must leave exactly the
// catalogue that the reads before it give, with the failure's text, and the file closed once.
#include "catalogue/block_format.h"
#include "catalogue/block_reader.h"
#include "tests/support/block_fixture.h"
#include "tests/support/catalogue_checks.h"
#include "tests/support/child_process.h"
#include "tests/support/expected_texts.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <link.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using support::PrintTo;

const std::filesystem::path ShippedBlock = HULLREF_BLOCK_FILE;

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One read of a load: where it falls in the file and which part of the catalogue it completes.
struct TRead {
    enum TFills { Nothing, BaseHull, Name, Description, SeriesHull };
    std::int64_t Offset;
    std::size_t Length;
    TFills Fills = Nothing;
    std::size_t Index = 0;
};

// The reads a load makes, in order, worked out from the block's content as the builder decodes
// it: the trailer, the magic, the count, then each text's length and (for series) the text, and
// each record.
struct TLayout {
    THullBlockContent Content;
    std::vector<TRead> Reads;

    explicit TLayout(const std::string& fileBytes) : Content(decodeHullBlock(fileBytes)) {
        const auto size = static_cast<std::int64_t>(fileBytes.size());
        const auto start = static_cast<std::int64_t>(findHullBlock(fileBytes));
        Reads.push_back({size - static_cast<std::int64_t>(TrailerSize), TrailerSize});
        Reads.push_back({start, HullBlockMagic.size()});
        Reads.push_back({start + static_cast<std::int64_t>(RecordCountOffset), 2});
        std::int64_t at = start + static_cast<std::int64_t>(FirstRecordOffset);
        const auto read = [&](std::size_t length, TRead::TFills fills, std::size_t index) {
            Reads.push_back({at, length, fills, index});
            at += static_cast<std::int64_t>(length);
        };
        for (std::size_t i = 0; i < Content.BaseHulls.size(); ++i) {
            read(2, TRead::Nothing, i);
            at += static_cast<std::int64_t>(Content.BaseHulls[i].RaceText.size());
            read(2, TRead::Nothing, i);
            at += static_cast<std::int64_t>(Content.BaseHulls[i].TypeText.size());
            read(HullRecordSize, TRead::BaseHull, i);
        }
        for (std::size_t i = 0; i < Content.Series.size(); ++i) {
            for (const auto& [text, fills] :
                 {std::pair{&Content.Series[i].Name, TRead::Name},
                  {&Content.Series[i].Description, TRead::Description}}) {
                read(2, text->empty() ? fills : TRead::Nothing, i);
                if (!text->empty())
                    read(text->size(), fills, i);
            }
            read(HullRecordSize, TRead::SeriesHull, i);
        }
    }

    // The catalogue once the first `completed` reads have succeeded: texts count once read
    // whole, and the series records are all there, zero, once the base records are read.
    THullCatalogue after(std::size_t completed) const {
        THullCatalogue c;
        for (std::size_t r = 0; r < std::min(completed, Reads.size()); ++r) {
            const std::size_t i = Reads[r].Index;
            switch (Reads[r].Fills) {
            case TRead::Nothing:
                break;
            case TRead::BaseHull:
                c.BaseHulls[i / ShipTypeCount][i % ShipTypeCount] = Content.BaseHulls[i].Hull;
                if (i + 1 == Content.BaseHulls.size())
                    c.SeriesHulls.resize(Content.Series.size());
                break;
            case TRead::Name:
                c.SeriesNames.push_back(Content.Series[i].Name);
                break;
            case TRead::Description:
                c.SeriesDescriptions.push_back(Content.Series[i].Description);
                break;
            case TRead::SeriesHull:
                c.SeriesHulls[i] = Content.Series[i].Hull;
                break;
            }
        }
        return c;
    }

    // How many reads succeed when the file is cut to `fileSize` bytes once the trailer is read.
    std::size_t readsWithin(std::int64_t fileSize) const {
        std::size_t n = 1;
        while (n < Reads.size() &&
               Reads[n].Offset + static_cast<std::int64_t>(Reads[n].Length) <= fileSize)
            ++n;
        return n;
    }
};

testing::AssertionResult sameCatalogue(const THullCatalogue& actual,
                                       const THullCatalogue& expected) {
    const std::string difference = catalogueDifference(actual, expected);
    if (difference.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << difference;
}

std::string outcomeOf(TBlockFile& file, THullCatalogue& catalogue) {
    try {
        return loadHullBlock(file, catalogue) == TLoadResult::Loaded ? "Loaded" : "Damaged";
    } catch (const TReadError& e) {
        return e.what();
    }
}

enum class TOp { Size, Seek, Position, Read, Close };

// The real file underneath; counts the operations, and can make one of them throw instead and
// run a hook after a chosen read.
class TFaultyFile final : public TBlockFile {
public:
    explicit TFaultyFile(const std::filesystem::path& path) : m_file(path) {}

    void failAt(TOp op, int nth, TReadError error) {
        m_failOp = op;
        m_failAt = nth;
        m_error.emplace(std::move(error));
    }
    void failCloseToo(TReadError error) { m_closeError.emplace(std::move(error)); }
    void afterRead(std::size_t nth, std::function<void()> hook) {
        m_hookAt = nth;
        m_hook = std::move(hook);
    }

    std::int64_t size() override {
        fault(TOp::Size);
        return m_file.size();
    }
    void seek(std::int64_t position) override {
        fault(TOp::Seek);
        m_file.seek(position);
    }
    std::int64_t position() override {
        fault(TOp::Position);
        return m_file.position();
    }
    void readExact(void* destination, std::size_t count) override {
        fault(TOp::Read);
        const std::int64_t at = m_file.position();
        m_file.readExact(destination, count);
        m_reads.push_back({at, count});
        if (m_hook && m_reads.size() == m_hookAt)
            m_hook();
    }
    void close() override {
        ++m_closes;
        m_file.close(); // the descriptor goes even when closing reports an error
        if (m_closeError)
            throw *m_closeError;
        fault(TOp::Close);
    }

    bool injected() const { return m_injected; }
    int closes() const { return m_closes; }
    const std::vector<TRead>& reads() const { return m_reads; }

private:
    void fault(TOp op) {
        if (m_error && op == m_failOp && ++m_calls == m_failAt) {
            m_injected = true;
            throw *m_error;
        }
    }

    TOsFile m_file;
    TOp m_failOp = TOp::Read;
    int m_failAt = 0;
    int m_calls = 0;
    std::optional<TReadError> m_error;
    std::optional<TReadError> m_closeError;
    bool m_injected = false;
    int m_closes = 0;
    std::vector<TRead> m_reads;
    std::size_t m_hookAt = 0;
    std::function<void()> m_hook;
};

const TLayout& shippedLayout() {
    static const TLayout layout(readAll(ShippedBlock));
    return layout;
}

TEST(FaultModel, LoadReadsFollowTheBlockLayout) {
    const TLayout& layout = shippedLayout();
    ASSERT_GT(layout.Content.Series.size(), 0u) << "the shipped block has series";
    TFaultyFile file(ShippedBlock);
    THullCatalogue c;
    ASSERT_EQ(outcomeOf(file, c), "Loaded");
    ASSERT_EQ(file.reads().size(), layout.Reads.size());
    for (std::size_t i = 0; i < layout.Reads.size(); ++i) {
        EXPECT_EQ(file.reads()[i].Offset, layout.Reads[i].Offset) << "read " << i;
        EXPECT_EQ(file.reads()[i].Length, layout.Reads[i].Length) << "read " << i;
    }
    EXPECT_TRUE(sameCatalogue(c, layout.after(layout.Reads.size())));
}

struct TFault {
    const char* Name;
    TOp Op;
    int Error; // 0: a short read
    std::string Text;
};

class FaultLoop : public testing::TestWithParam<TFault> {};

// The k-th operation of one kind fails, for every k until the load no longer reaches it.
TEST_P(FaultLoop, EachFaultLeavesWhatTheReadsBeforeItGave) {
    const TFault& fault = GetParam();
    const TLayout& layout = shippedLayout();
    const THullCatalogue full = layout.after(layout.Reads.size());
    for (int k = 1;; ++k) {
        SCOPED_TRACE("failing operation " + std::to_string(k));
        ASSERT_LT(k, 100'000) << "the load never completes";
        TFaultyFile file(ShippedBlock);
        file.failAt(fault.Op, k,
                    fault.Error ? TReadError::fromSystemError(fault.Error)
                                : TReadError::readBeyondEnd());
        THullCatalogue c;
        const std::string outcome = outcomeOf(file, c);
        EXPECT_EQ(file.closes(), 1);
        if (!file.injected()) {
            EXPECT_GT(k, 1) << "the operation never ran";
            EXPECT_EQ(outcome, "Loaded");
            EXPECT_TRUE(sameCatalogue(c, full));
            break;
        }
        EXPECT_EQ(outcome, fault.Text);
        EXPECT_TRUE(sameCatalogue(c, layout.after(file.reads().size())));
        if (HasFailure())
            break; // one failing k says it all
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reader, FaultLoop,
    testing::Values(TFault{"ReadIoError", TOp::Read, EIO, "I/O error 5"},
                    TFault{"ShortRead", TOp::Read, 0, std::string(ShortReadText)},
                    TFault{"SeekOverflow", TOp::Seek, EOVERFLOW, "I/O error 75"},
                    TFault{"PositionIoError", TOp::Position, EIO, "I/O error 5"},
                    TFault{"SizeBadDescriptor", TOp::Size, EBADF, "I/O error 9"},
                    TFault{"CloseIoError", TOp::Close, EIO, "I/O error 5"}),
    support::CaseName);

TEST(FaultLoop, WhenClosingFailsTooTheFirstFailureIsReported) {
    const TLayout& layout = shippedLayout();
    TFaultyFile file(ShippedBlock);
    const int nth = static_cast<int>(layout.Reads.size() / 2);
    file.failAt(TOp::Read, nth, TReadError::fromSystemError(EIO));
    file.failCloseToo(TReadError::fromSystemError(ENOSPC));
    THullCatalogue c;
    EXPECT_EQ(outcomeOf(file, c), "I/O error 5");
    EXPECT_EQ(file.closes(), 1);
    EXPECT_TRUE(sameCatalogue(c, layout.after(static_cast<std::size_t>(nth - 1))));
}

// The system calls under the real file, passed through, with interrupted calls on demand and a
// record of what was asked. An interrupted close frees the descriptor, as Linux's does.
class TInterruptingCalls final : public TFileCalls {
public:
    int InterruptOpens = 0;
    int InterruptReads = 0;
    int InterruptCloses = 0;
    int Opens = 0;
    int Closes = 0;
    int DescriptorsFreed = 0;
    std::vector<TRead> Reads; // what each read asked for

    int open(const std::filesystem::path& path) override {
        ++Opens;
        if (interrupted(InterruptOpens))
            return -1;
        return TFileCalls::open(path);
    }
    long long readAt(int fd, char* destination, std::size_t count, std::int64_t offset) override {
        if (interrupted(InterruptReads))
            return -1;
        Reads.push_back({offset, count});
        return TFileCalls::readAt(fd, destination, count, offset);
    }
    int close(int fd) override {
        ++Closes;
        const int result = TFileCalls::close(fd);
        if (result == 0)
            ++DescriptorsFreed;
        if (result == 0 && interrupted(InterruptCloses))
            return -1;
        return result;
    }

private:
    static bool interrupted(int& left) {
        if (left == 0)
            return false;
        --left;
        errno = EINTR;
        return true;
    }
};

struct TInterrupt {
    const char* Name;
    int Opens;
    int Reads;
    int Closes;
};

class Interrupted : public testing::TestWithParam<TInterrupt> {};

// A signal that interrupts a call is no failure: the load ends as if nothing had happened, and
// the descriptor is freed exactly once.
TEST_P(Interrupted, CallsLeaveTheLoadWhole) {
    const TInterrupt& p = GetParam();
    TInterruptingCalls calls;
    calls.InterruptOpens = p.Opens;
    calls.InterruptReads = p.Reads;
    calls.InterruptCloses = p.Closes;
    THullCatalogue c;
    std::string outcome;
    try {
        TOsFile file(ShippedBlock, calls);
        outcome = outcomeOf(file, c);
    } catch (const TReadError& e) {
        outcome = e.what();
    }
    EXPECT_EQ(outcome, "Loaded");
    EXPECT_TRUE(sameCatalogue(c, shippedLayout().after(shippedLayout().Reads.size())));
    EXPECT_EQ(calls.Opens, 1 + p.Opens);
    EXPECT_EQ(calls.Closes, 1) << "an interrupted close must not be retried";
    EXPECT_EQ(calls.DescriptorsFreed, 1);
    EXPECT_EQ(calls.InterruptReads, 0) << "the reads never ran";
}

INSTANTIATE_TEST_SUITE_P(Reader, Interrupted,
                         testing::Values(TInterrupt{"Open", 1, 0, 0},
                                         TInterrupt{"OpenThreeTimes", 3, 0, 0},
                                         TInterrupt{"EveryRead", 0, 3, 0},
                                         TInterrupt{"Close", 0, 0, 1},
                                         TInterrupt{"OpenReadsAndClose", 2, 2, 1}),
                         support::CaseName);

// The system calls under the real file, one read of them failing with an error of its own.
class TFailingReadCalls final : public TFileCalls {
public:
    TFailingReadCalls(int failingRead, int error) : m_failingRead(failingRead), m_error(error) {}

    long long readAt(int fd, char* destination, std::size_t count, std::int64_t offset) override {
        if (++m_reads == m_failingRead) {
            errno = m_error;
            return -1;
        }
        return TFileCalls::readAt(fd, destination, count, offset);
    }
    int reads() const { return m_reads; }

private:
    int m_failingRead;
    int m_error;
    int m_reads = 0;
};

struct TReadFailure {
    const char* Name;
    int Error;
    const char* Text;
};

class FailingRead : public testing::TestWithParam<TReadFailure> {};

// A read the system refuses is an input/output error with its number, never a short read: the
// trailer's read, the magic's and the one that fetches the records.
TEST_P(FailingRead, IsReportedWithTheSystemsErrorNumber) {
    const TReadFailure& p = GetParam();
    int readsOfALoad = 0;
    {
        TFailingReadCalls calls(0, 0);
        TOsFile file(ShippedBlock, calls);
        THullCatalogue c;
        ASSERT_EQ(outcomeOf(file, c), "Loaded");
        readsOfALoad = calls.reads();
    }
    ASSERT_GE(readsOfALoad, 3);
    for (int k = 1; k <= readsOfALoad; ++k) {
        SCOPED_TRACE("failing read " + std::to_string(k));
        TFailingReadCalls calls(k, p.Error);
        TOsFile file(ShippedBlock, calls);
        THullCatalogue c;
        EXPECT_EQ(outcomeOf(file, c), p.Text);
    }
}

INSTANTIATE_TEST_SUITE_P(Reader, FailingRead,
                         testing::Values(TReadFailure{"IoError", EIO, "I/O error 5"},
                                         TReadFailure{"IsAFolder", EISDIR, "I/O error 21"}),
                         support::CaseName);

// A folder in the program file's place opens for reading on Linux; its first read fails.
TEST(FailingRead, AFolderForTheProgramFileIsAnIoError) {
    TTempDir dir;
    std::filesystem::create_directory(dir / "exe");
    TBlockFixture().write(dir / "exe" / "inside"); // a folder of some size, as most are
    THullCatalogue c;
    try {
        loadHullBlock(dir / "exe", c);
        ADD_FAILURE() << "a folder loaded";
    } catch (const TReadError& e) {
        EXPECT_STREQ(e.what(), "I/O error 21");
        EXPECT_EQ(e.systemError(), EISDIR);
    }
}

// What the load asks of the system: a file without a block costs the trailer and the 37 bytes
// of the candidate however large it is; a block costs one more read, of the rest of the file.
TEST(ReadAhead, AsksTheSystemForWhatTheNextStepNeeds) {
    TTempDir dir;
    const std::string image(4 * 1024 * 1024, 'x');
    const auto magic = static_cast<std::int64_t>(HullBlockMagic.size());
    struct TCase {
        const char* Name;
        std::string Bytes;
        std::int64_t Start; // where the candidate is read
        TLoadResult Result;
    };
    TBlockFixture good;
    good.Prefix = image;
    good.addSeries("A", "first.", TBlockFixture::series(1, 1));
    TBlockFixture wrongMagic = good;
    wrongMagic.Magic[0] = 'q';
    std::string sizeAsTrailer = image;
    const auto size = static_cast<std::uint32_t>(image.size() + 4);
    for (int shift = 0; shift < 32; shift += 8)
        sizeAsTrailer += static_cast<char>((size >> shift) & 0xFF);
    const auto blockStart = static_cast<std::int64_t>(image.size());
    for (const TCase& k :
         {TCase{"trailer equals the file size", sizeAsTrailer, 0, TLoadResult::Damaged},
          TCase{"wrong magic", wrongMagic.fileBytes(), blockStart, TLoadResult::Damaged},
          TCase{"a block", good.fileBytes(), blockStart, TLoadResult::Loaded}}) {
        SCOPED_TRACE(k.Name);
        const auto path = dir / "file";
        TBlockFixture::writeBytes(path, k.Bytes);
        const auto fileSize = static_cast<std::int64_t>(k.Bytes.size());
        const std::int64_t start = k.Start;
        TInterruptingCalls calls;
        THullCatalogue c;
        TOsFile file(path, calls);
        EXPECT_EQ(loadHullBlock(file, c), k.Result);
        std::vector<TRead> expected = {{fileSize - 4, 4}, {start, static_cast<std::size_t>(magic)}};
        if (k.Result == TLoadResult::Loaded)
            expected.push_back({start + magic, static_cast<std::size_t>(fileSize - start - magic)});
        ASSERT_EQ(calls.Reads.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(calls.Reads[i].Offset, expected[i].Offset) << "read " << i;
            EXPECT_EQ(calls.Reads[i].Length, expected[i].Length) << "read " << i;
        }
    }
}

// The file changes size while it is read: a copy of this very program, block attached.
struct TResize {
    const char* Name;
    std::size_t AfterReads; // 1: once the trailer is read
    // The new size from the block's start and the old size of the file.
    std::function<std::int64_t(std::int64_t start, std::int64_t size)> NewSize;
};

class SizeChange : public testing::TestWithParam<TResize> {};

TEST_P(SizeChange, GivesASoundOutcome) {
    TTempDir dir;
    const auto path = dir / "exe";
    std::filesystem::copy_file(ownExecutablePath(), path);
    const std::string bytes = readAll(path);
    const auto start = findHullBlock(bytes);
    ASSERT_NE(start, std::string::npos) << "this program carries the shipped block";
    const TLayout layout(bytes);
    const std::int64_t newSize = GetParam().NewSize(static_cast<std::int64_t>(start),
                                                    static_cast<std::int64_t>(bytes.size()));

    TFaultyFile file(path);
    file.afterRead(GetParam().AfterReads, [&] {
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(newSize));
    });
    THullCatalogue c;
    const std::string outcome = outcomeOf(file, c);

    // Sound: loaded whole from the bytes that were there, or failed short with what was read.
    const std::size_t completed = file.reads().size();
    EXPECT_EQ(outcome, completed == layout.Reads.size() ? "Loaded" : std::string(ShortReadText));
    EXPECT_TRUE(sameCatalogue(c, layout.after(completed)));
    EXPECT_EQ(file.closes(), 1);
    if (GetParam().AfterReads == 1) {
        // Nothing of the block is buffered yet, so every read past the new end fails.
        EXPECT_EQ(completed, layout.readsWithin(newSize));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reader, SizeChange,
    testing::Values(
        TResize{"TruncatedToNothing", 1, [](auto, auto) { return 0; }},
        TResize{"TruncatedBeforeTheBlock", 1, [](auto start, auto) { return start - 1; }},
        TResize{"TruncatedInsideTheMagic", 1, [](auto start, auto) { return start + 20; }},
        TResize{"TruncatedInsideTheBaseRecords", 1,
                [](auto start, auto) { return start + std::int64_t{FirstRecordOffset} + 300; }},
        TResize{"TruncatedInsideTheSeries", 1, [](auto, auto size) { return size - 3000; }},
        TResize{"TruncatedInsideTheLastRecord", 1, [](auto, auto size) { return size - 5; }},
        TResize{"TrailerCutOff", 1, [](auto, auto size) { return size - 4; }},
        TResize{"GrownALittle", 1, [](auto, auto size) { return size + 4096; }},
        TResize{"GrownPastTheReadBuffer", 1,
                [](auto, auto size) { return size + 32 * 1024 * 1024; }},
        TResize{"TruncatedOnceTheMagicIsRead", 2, [](auto start, auto) { return start + 100; }},
        TResize{"TruncatedAmidTheSeries", 200, [](auto start, auto) { return start + 1000; }}),
    support::CaseName);

// Bytes between the last record and the trailer are never read, so they claim no memory either:
// a block with a gap of 3 GiB loads in an address space of 2.4 GiB.
TEST(ReaderMemory, AGapBeforeTheTrailerIsNotReserved) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit an address-space limit";
#else
    TTempDir dir;
    const auto path = dir / "exe";
    TBlockFixture f;
    f.addSeries("A", "A series.", TBlockFixture::series(1, 1));
    const std::string bytes = f.fileBytes();
    const std::int64_t gap = std::int64_t{3} << 30;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // The fixture's block, then a hole the file system keeps sparse, then the trailer grown by it.
    const std::size_t body = bytes.size() - TrailerSize;
    std::string le;
    appendLe32(le, loadLe32(bytes.data() + body) + static_cast<std::uint32_t>(gap));
    const bool written = ::pwrite(fd, bytes.data(), body, 0) == static_cast<ssize_t>(body) &&
                         ::pwrite(fd, le.data(), le.size(), static_cast<off_t>(body) + gap) ==
                             static_cast<ssize_t>(le.size());
    ::close(fd);
    ASSERT_TRUE(written) << std::strerror(errno);

    const std::string outcome = runInChild([&] {
        const rlimit limit{2500000ull * 1024, 2500000ull * 1024};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            return std::string("setrlimit failed");
        THullCatalogue c;
        if (loadHullBlock(path, c) != TLoadResult::Loaded)
            return std::string("damaged");
        return "series " + std::to_string(c.seriesCount()) + " " + std::string(c.SeriesNames[0]);
    });
    EXPECT_EQ(outcome, "series 1 A");
#endif
}

// The program finds its own file however it is started. The test below starts this program
// again each way, running this test alone.
TEST(OwnFile, HoldsTheShippedBlock) {
    THullCatalogue c;
    ASSERT_EQ(loadHullBlock(ownExecutablePath(), c), TLoadResult::Loaded);
    EXPECT_EQ(c.seriesCount(), 89);
}

struct TStart {
    const char* Name;
    bool ThroughLoader; // ld.so PROGRAM: /proc/self/exe is then the loader's file
    bool WithoutProc;
};

std::string quoted(const std::string& word) {
    return "'" + word + "'";
}

// The dynamic loader this program names in its header.
std::string interpreter() {
    std::string path;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_INTERP)
                    *static_cast<std::string*>(out) =
                        reinterpret_cast<const char*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
            return 1;
        },
        &path);
    return path;
}

// The command's output and whether it ended well.
std::pair<bool, std::string> shell(const std::string& command) {
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    std::string out;
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    return {pipe && ::pclose(pipe) == 0, out};
}

const char* const WithoutProc = "unshare --mount --propagation private sh -c "
                                "'umount -l /proc && exec \"$@\"' sh ";

class Started : public testing::TestWithParam<TStart> {};

TEST_P(Started, FindsItsOwnFile) {
    const TStart& start = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    if (start.WithoutProc)
        GTEST_SKIP() << "the sanitizers' leak check reads /proc";
#endif
    if (start.WithoutProc && !shell(std::string(WithoutProc) + "true").first)
        GTEST_SKIP() << "needs a mount namespace of its own to hide /proc in (root, unshare)";
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    std::string command = "cd " + quoted(self.parent_path()) + " && ";
    if (start.WithoutProc)
        command += WithoutProc;
    if (start.ThroughLoader) {
        const std::string loader = interpreter();
        ASSERT_FALSE(loader.empty()) << "a dynamically linked program names its loader";
        command += quoted(loader) + " ";
    }
    // Relative, as a user types it: the path is taken where the program started.
    command += "./" + quoted(self.filename()) + " --gtest_filter=OwnFile.HoldsTheShippedBlock";
    const auto [ended, output] = shell(command);
    EXPECT_TRUE(ended) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Program, Started,
                         testing::Values(TStart{"Directly", false, false},
                                         TStart{"ThroughTheLoader", true, false},
                                         TStart{"WithoutProc", false, true},
                                         TStart{"ThroughTheLoaderWithoutProc", true, true}),
                         support::CaseName);

} // namespace
