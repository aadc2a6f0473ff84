// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// Feeds whole files to the block reader, through an in-memory file and through the real file
// reader with its buffer and refills, and checks that every input ends in one of the sound
// outcomes, the same for both.
#include "catalogue/block_format.h"
#include "catalogue/block_reader.h"
#include "tests/support/catalogue_checks.h"
#include "tests/support/expected_texts.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#ifdef __linux__
#include <sys/mman.h>
#endif
#include <fcntl.h>
#include <unistd.h>

namespace {

// abort() is what makes the fuzzer keep the input as a crash; being noreturn, the call may also
// end a branch that has no value to give.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_block_reader: %s\n", what);
    std::abort();
}

// Unlike assert, this evaluates its condition in every build, which matters because some callers
// do their work inside it, such as ftruncate in holding().
void require(bool condition, const char* what) {
    if (!condition)
        fail(what);
}

// Behaves like TOsFile over bytes held in memory: seeking past the end is allowed, before the
// start is EINVAL, and a short read throws without touching the destination.
class TMemoryFile final : public TBlockFile {
public:
    explicit TMemoryFile(std::string_view bytes) : m_bytes(bytes) {}

    std::int64_t size() override {
        live();
        return static_cast<std::int64_t>(m_bytes.size());
    }
    void seek(std::int64_t position) override {
        live();
        if (position < 0)
            throw TReadError::fromSystemError(EINVAL);
        m_position = position;
    }
    std::int64_t position() override {
        live();
        return m_position;
    }
    void readExact(void* destination, std::size_t count) override {
        live();
        const auto size = static_cast<std::int64_t>(m_bytes.size());
        // The position is compared first: with 10 bytes and position 12, size - m_position is -2
        // and would turn into a huge unsigned count that lets the read through.
        if (m_position > size || count > static_cast<std::size_t>(size - m_position))
            throw TReadError::readBeyondEnd();
        std::memcpy(destination, m_bytes.data() + m_position, count);
        m_position += static_cast<std::int64_t>(count);
    }
    // Counts instead of setting a flag, so that the caller can tell one close from two.
    void close() override { ++m_closes; }

    int closes() const { return m_closes; }

private:
    void live() const { require(m_closes == 0, "the file was used after it was closed"); }

    std::string_view m_bytes;
    std::int64_t m_position = 0;
    int m_closes = 0;
};

// The input as a real file that TOsFile opens by path: a memory file on Linux, a temporary file
// elsewhere, made once and rewritten for each input.
class TRealFile {
public:
    TRealFile() {
#ifdef __linux__
        m_fd = ::memfd_create("fuzz_block_reader", MFD_CLOEXEC);
        // Opening this path gives the reader its own file offset, starting at 0, apart from the
        // one of m_fd.
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
#else
        m_path = "fuzz_block_reader." + std::to_string(::getpid()) + ".input";
        m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
#endif
        require(m_fd >= 0, "no file for the real reader");
    }
    ~TRealFile() {
        ::close(m_fd);
#ifndef __linux__
        ::unlink(m_path.c_str());
#endif
    }

    const std::string& holding(std::string_view bytes) {
        // Without emptying it first, a 20-byte input after one of 100 would keep 80 old bytes, and
        // the trailer, read from the end, would be the old one.
        require(::ftruncate(m_fd, 0) == 0, "the real file could not be emptied");
        std::size_t done = 0;
        // pwrite may take fewer bytes than asked, so the loop goes on from what is done. An empty
        // input skips it and leaves a file of 0 bytes.
        while (done < bytes.size()) {
            const auto n =
                ::pwrite(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            require(n > 0, "the real file could not be written");
            done += static_cast<std::size_t>(n);
        }
        return m_path;
    }

private:
    int m_fd = -1;
    std::string m_path;
};

bool isEmpty(const THullCatalogue& c) {
    const THullCatalogue empty;
    return std::memcmp(&c.BaseHulls, &empty.BaseHulls, sizeof c.BaseHulls) == 0 &&
           c.SeriesHulls.empty() && c.SeriesNames.empty() && c.SeriesDescriptions.empty();
}

std::size_t textBytes(const THullCatalogue& c) {
    std::size_t total = 0;
    for (const auto& t : c.SeriesNames)
        total += t.size();
    for (const auto& t : c.SeriesDescriptions)
        total += t.size();
    return total;
}

// The load the format's rules give, worked out on the bytes directly: the outcome's text and
// the catalogue it leaves.
struct TExpected {
    // Views constant text, so it stays valid when the result is returned.
    std::string_view Outcome;
    THullCatalogue Catalogue;
};

// Follows the loader step by step and returns at the first failure with whatever was stored until
// then, because a failed read leaves a partly filled catalogue that must match too.
TExpected expectedLoad(std::string_view bytes) {
    constexpr std::string_view Short = ShortReadText;
    constexpr std::string_view BadSeek = BadSeekText;
    TExpected e{"Loaded", {}};
    const auto size = static_cast<std::int64_t>(bytes.size());
    std::int64_t at = size - static_cast<std::int64_t>(TrailerSize);
    // The bytes of the next read, or nothing when the file ends first.
    const auto take = [&](std::size_t n) -> std::optional<std::string_view> {
        // A position past the end fails even for 0 bytes, as it does in TMemoryFile.
        if (at > size || static_cast<std::int64_t>(n) > size - at)
            return std::nullopt;
        const auto part = bytes.substr(static_cast<std::size_t>(at), n);
        at += static_cast<std::int64_t>(n);
        return part;
    };
    const auto u16 = [&]() -> std::optional<std::uint16_t> {
        const auto b = take(2);
        if (!b)
            return std::nullopt;
        return loadLe16(b->data());
    };
    const auto fail = [&](std::string_view text) {
        e.Outcome = text;
        return e;
    };

    // A file of 3 bytes would put the trailer at -1, which is a bad seek and not a short read.
    if (at < 0)
        return fail(BadSeek);
    const std::uint32_t trailer = loadLe32(bytes.data() + bytes.size() - TrailerSize);
    if (trailer == 0)
        return fail("Damaged");
    // The 32-bit length is widened before subtracting: in a file of 100 bytes, a length of 101
    // gives -1, and 0xFFFFFFFF a large negative position, not size + 1.
    at = size - static_cast<std::int64_t>(trailer);
    if (at < 0)
        return fail(BadSeek);
    const auto magic = take(HullBlockMagic.size());
    if (!magic)
        return fail(Short);
    if (*magic != HullBlockMagic)
        return fail("Damaged");
    const auto count = u16();
    if (!count)
        return fail(Short);
    for (int i = 0; i < BaseRecordCount; ++i) {
        for (int text = 0; text < 2; ++text) {
            const auto length = u16();
            if (!length)
                return fail(Short);
            // These texts are skipped without being read, so a length that runs past the end is
            // noticed only by the next take().
            at += *length;
        }
        const auto record = take(HullRecordSize);
        if (!record)
            return fail(Short);
        // Records come race by race: record 13, with 6 ship types, is race 2, type 1.
        std::memcpy(&e.Catalogue.BaseHulls[i / ShipTypeCount][i % ShipTypeCount], record->data(),
                    HullRecordSize);
    }
    // The subtraction wraps in 16 bits: a count of 29 against 30 base records gives 65535 series,
    // not -1.
    const std::size_t series = static_cast<std::uint16_t>(*count - BaseRecordCount);
    // Sized in full before any series is read, so after a short read it can be longer than the
    // lists of texts.
    e.Catalogue.SeriesHulls.resize(series);
    for (std::size_t i = 0; i < series; ++i) {
        for (TStringList* list : {&e.Catalogue.SeriesNames, &e.Catalogue.SeriesDescriptions}) {
            const auto length = u16();
            if (!length)
                return fail(Short);
            const auto text = take(*length);
            if (!text)
                return fail(Short);
            // Stored at once, so a file that ends between the two texts leaves one more name than
            // descriptions.
            list->emplace_back(*text);
        }
        const auto record = take(HullRecordSize);
        if (!record)
            return fail(Short);
        std::memcpy(&e.Catalogue.SeriesHulls[i], record->data(), HullRecordSize);
    }
    return e;
}

// A block the builder's own decoder accepts must load to the same content.
void requireSameAsDecoded(const THullBlockContent& decoded, const THullCatalogue& c) {
    for (int i = 0; i < BaseRecordCount; ++i)
        require(
            sameHull(decoded.BaseHulls[i].Hull, c.BaseHulls[i / ShipTypeCount][i % ShipTypeCount]),
            "a base record differs from the decoded block");
    // Comes before the loop, which uses the decoded count to index the catalogue; checkedLoad has
    // already matched the text lists to SeriesHulls.
    require(decoded.Series.size() == c.SeriesHulls.size(), "the series count differs");
    for (std::size_t i = 0; i < decoded.Series.size(); ++i) {
        require(decoded.Series[i].Name == c.SeriesNames[i], "a series name differs");
        require(decoded.Series[i].Description == c.SeriesDescriptions[i],
                "a series description differs");
        require(sameHull(decoded.Series[i].Hull, c.SeriesHulls[i]), "a series record differs");
    }
}

// One load with the checks that hold whatever the file underneath; its outcome's text.
std::string checkedLoad(TBlockFile& file, std::string_view bytes, THullCatalogue& catalogue,
                        bool& loaded) {
    std::string outcome;
    try {
        const TLoadResult result = loadHullBlock(file, catalogue);
        outcome = result == TLoadResult::Loaded ? "Loaded" : "Damaged";
        if (result == TLoadResult::Loaded) {
            loaded = true;
            require(catalogue.SeriesNames.size() == catalogue.SeriesHulls.size() &&
                        catalogue.SeriesDescriptions.size() == catalogue.SeriesHulls.size(),
                    "a loaded catalogue's series lists differ in length");
        } else {
            require(result == TLoadResult::Damaged, "an unknown load result");
            require(isEmpty(catalogue), "a damaged block left something in the catalogue");
            // Damaged is right only where findHullBlock finds no block either.
            require(findHullBlock(bytes) == std::string_view::npos,
                    "a block with its magic in place was called damaged");
        }
    } catch (const TReadError& e) {
        const std::string_view text = e.what();
        outcome = text;
        require(text == ShortReadText || text == BadSeekText, "an unexpected error text");
        const std::size_t names = catalogue.SeriesNames.size();
        const std::size_t descriptions = catalogue.SeriesDescriptions.size();
        require(names == descriptions || names == descriptions + 1,
                "names and descriptions are out of step");
        require(names <= catalogue.SeriesHulls.size(), "more names than series");
    } catch (...) {
        fail("an exception other than TReadError");
    }
    require(catalogue.SeriesHulls.size() <= 65535, "more series than a 16-bit count allows");
    // Each stored text has its own stretch of the input, so their sum cannot exceed the whole.
    require(textBytes(catalogue) <= bytes.size(), "more text than the input holds");
    return outcome;
}

} // namespace

// Works out the expected result, loads the same bytes from memory and from a real file, and
// compares both with it. Returning 0 means that no check aborted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TExpected expected = expectedLoad(bytes);

    TMemoryFile memory(bytes);
    THullCatalogue catalogue;
    bool loaded = false;
    const std::string outcome = checkedLoad(memory, bytes, catalogue, loaded);
    // Holds for failed loads too: the loader has to close the file on every path.
    require(memory.closes() == 1, "the file was not closed exactly once");
    require(outcome == expected.Outcome, "the outcome differs from the format's rules");
    require(catalogueDifference(catalogue, expected.Catalogue).empty(),
            "the catalogue differs from what the format's rules leave");

    // The real reader, with its buffer now as large as it is in the program and now a few
    // bytes, so that reads straddle refills and larger ones bypass the buffer.
    static TRealFile real;
    // Derived from the size so that an input always replays with the same buffer. A size of 100
    // gives 1 + 39 = 40 bytes; multiples of 3 use the default.
    const std::size_t bufferLimit = size % 3 == 0 ? TOsFile::DefaultBufferLimit : 1 + size % 61;
    THullCatalogue fromFile;
    bool loadedFromFile = false;
    std::string fileOutcome;
    try {
        TOsFile file(real.holding(bytes), TFileCalls::system(), bufferLimit);
        fileOutcome = checkedLoad(file, bytes, fromFile, loadedFromFile);
    } catch (const TReadError& e) {
        fail(e.what()); // opening the file failed
    }
    require(fileOutcome == expected.Outcome, "the real reader's outcome differs");
    require(catalogueDifference(fromFile, expected.Catalogue).empty(),
            "the real reader's catalogue differs from what the format's rules leave");

    THullBlockContent decoded;
    // The decoder's refusal proves nothing about the loader, so it ends the run without a fault;
    // its acceptance obliges both loads to succeed.
    try {
        decoded = decodeHullBlock(bytes);
    } catch (const TBlockFormatError&) {
        return 0;
    }
    require(loaded && loadedFromFile, "a block the decoder accepts did not load");
    // Comparing one catalogue is enough, as both already equal the expected one.
    requireSameAsDecoded(decoded, catalogue);
    return 0;
}
