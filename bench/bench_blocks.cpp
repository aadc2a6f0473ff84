#include "bench_blocks.h"

#include "block_file.h"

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
        if (!::mkdtemp(pattern.data()))
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        m_path = pattern;
    }
    ~TScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace

THullBlockContent ShippedContent() {
    return DecodeHullBlock(fileBytes(OwnExecutablePath()));
}

THullBlockContent GeneratedContent(int seriesCount) {
    static const THullBlockContent shipped = ShippedContent();
    THullBlockContent content;
    content.BaseHulls = shipped.BaseHulls;
    content.Series.reserve(static_cast<std::size_t>(seriesCount));
    const std::size_t cycle = shipped.Series.size();
    for (int i = 0; i < seriesCount; ++i) {
        TSeriesEntry entry = shipped.Series[static_cast<std::size_t>(i) % cycle];
        // Every fourth series leaves out one race and every third one ship type, so that about
        // nine in ten of the 30 x N pairings apply.
        entry.Hull.RaceMask = 0x1F;
        entry.Hull.TypeMask = 0x3F;
        if (i % 4 == 0)
            entry.Hull.RaceMask &= static_cast<std::uint8_t>(~(1u << ((i / 4) % 5)));
        if (i % 3 == 0)
            entry.Hull.TypeMask &= static_cast<std::uint8_t>(~(1u << ((i / 3) % 6)));
        content.Series.push_back(std::move(entry));
    }
    return content;
}

std::filesystem::path GeneratedBlockFile(int seriesCount) {
    static TScratchFolder folder;
    static std::map<int, std::filesystem::path> written;
    auto it = written.find(seriesCount);
    if (it != written.end())
        return it->second;
    const auto path = folder.path() / ("series-" + std::to_string(seriesCount) + ".block");
    const std::string block = EncodeHullBlock(GeneratedContent(seriesCount));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    written.emplace(seriesCount, path);
    return path;
}

TBlockSpan BlockSpanOf(const std::filesystem::path& path) {
    const std::string bytes = fileBytes(path);
    const std::size_t start = FindHullBlock(bytes);
    if (start == std::string::npos)
        throw std::runtime_error("no block in " + path.string());
    return {static_cast<std::int64_t>(start), bytes.size() - start};
}

std::size_t RawReadBlock(const std::filesystem::path& path, TBlockSpan span,
                         std::unique_ptr<char[]>& buffer) {
    buffer.reset(new char[span.Length]);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::size_t got = 0;
    if (::lseek(fd, span.Offset, SEEK_SET) == span.Offset) {
        const ssize_t n = ::read(fd, buffer.get(), span.Length);
        got = n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    ::close(fd);
    return got;
}
