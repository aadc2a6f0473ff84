// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "bench/bench_blocks.h"

#include "catalogue/block_file.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TScratchFolder {
public:
    TScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hullref-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards and
        // m_path must be taken after the call.
        if (!::mkdtemp(pattern.data()))
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        m_path = pattern;
    }
    ~TScratchFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy would remove the folder while the other object still used it.
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// encodeHullBlock refuses a record count beyond 16 bits; past that many series the count is
// written as the reader will take it, modulo 65,536.
std::string encodeBlock(THullBlockContent content) {
    constexpr std::size_t encodable = 65535 - BaseRecordCount;
    std::vector<TSeriesEntry> rest;
    if (content.Series.size() > encodable) {
        rest.assign(std::make_move_iterator(content.Series.begin() + encodable),
                    std::make_move_iterator(content.Series.end()));
        content.Series.resize(encodable);
    }
    std::string block = encodeHullBlock(content);
    if (rest.empty())
        return block;
    block.resize(block.size() - 4);
    const auto putU16 = [&](std::size_t v) { appendLe16(block, static_cast<std::uint16_t>(v)); };
    for (const auto& series : rest) {
        putU16(series.Name.size());
        block += series.Name;
        putU16(series.Description.size());
        block += series.Description;
        block.append(reinterpret_cast<const char*>(&series.Hull), HullRecordSize);
    }
    std::string count;
    appendLe16(count, static_cast<std::uint16_t>(BaseRecordCount + encodable + rest.size()));
    block.replace(RecordCountOffset, count.size(), count);
    appendLe32(block, static_cast<std::uint32_t>(block.size() + TrailerSize));
    return block;
}

} // namespace

THullBlockContent shippedContent() {
    return decodeHullBlock(fileBytes(ownExecutablePath()));
}

THullBlockContent generatedContent(int seriesCount) {
    static const THullBlockContent shipped = shippedContent();
    THullBlockContent content;
    content.BaseHulls = shipped.BaseHulls;
    content.Series.reserve(static_cast<std::size_t>(seriesCount));
    const std::size_t cycle = shipped.Series.size();
    for (int i = 0; i < seriesCount; ++i) {
        TSeriesEntry entry = shipped.Series[static_cast<std::size_t>(i) % cycle];
        // Every fourth series leaves out one race and every third one ship type, so that about
        // nine in ten of the base hulls' pairings apply.
        entry.Hull.RaceMask = AllRacesMask;
        entry.Hull.TypeMask = AllShipTypesMask;
        if (i % 4 == 0)
            entry.Hull.RaceMask &= static_cast<std::uint8_t>(~(1u << ((i / 4) % RaceCount)));
        if (i % 3 == 0)
            entry.Hull.TypeMask &= static_cast<std::uint8_t>(~(1u << ((i / 3) % ShipTypeCount)));
        content.Series.push_back(std::move(entry));
    }
    return content;
}

std::filesystem::path generatedBlockFile(int seriesCount) {
    static TScratchFolder folder;
    static std::map<int, std::filesystem::path> written;
    auto it = written.find(seriesCount);
    if (it != written.end())
        return it->second;
    const auto path = folder.path() / ("series-" + std::to_string(seriesCount) + ".block");
    const std::string block = encodeBlock(generatedContent(seriesCount));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out.close();
    // A failed open, write or final flush all leave the stream in error, so this one test after
    // close covers them. The path is recorded only after it, so a failed file is not handed out
    // later.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    written.emplace(seriesCount, path);
    return path;
}

TBlockSpan blockSpanOf(const std::filesystem::path& path) {
    const std::string bytes = fileBytes(path);
    const std::size_t start = findHullBlock(bytes);
    if (start == std::string::npos)
        throw std::runtime_error("no block in " + path.string());
    // The block is taken to run from its start to the end of the file.
    return {static_cast<std::int64_t>(start), bytes.size() - start};
}

std::size_t rawReadBlock(const std::filesystem::path& path, TBlockSpan span,
                         std::unique_ptr<char[]>& buffer) {
    // Plain new char[] leaves the bytes unset, where make_unique would spend time zeroing them.
    buffer.reset(new char[span.Length]);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::size_t got = 0;
    if (::lseek(fd, span.Offset, SEEK_SET) == span.Offset) {
        const ssize_t n = ::read(fd, buffer.get(), span.Length);
        // Failure counts as 0 bytes and a short read is returned as it is, so the caller must
        // compare the result with span.Length.
        got = n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    ::close(fd);
    return got;
}
