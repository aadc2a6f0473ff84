#include "catalogue/block_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <link.h>
#include <sys/auxv.h>
#include <unistd.h>
#endif

namespace {

bool folderMissing(const std::filesystem::path& path) {
    if (path.empty())
        return false;
    const auto parent = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    return !std::filesystem::is_directory(parent, ec);
}

#ifdef _WIN32
int osOpen(const std::filesystem::path& p) {
    return ::_wopen(p.c_str(), _O_RDONLY | _O_BINARY);
}
// The CRT has no positioned read; the few refills each seek first.
long long osReadAt(int fd, char* dst, std::size_t n, std::int64_t offset) {
    if (::_lseeki64(fd, offset, SEEK_SET) < 0)
        return -1;
    return ::_read(fd, dst, static_cast<unsigned>(std::min<std::size_t>(n, 1u << 30)));
}
int osClose(int fd) {
    return ::_close(fd);
}
int osSize(int fd, std::int64_t& size) {
    struct _stat64 st {};
    if (::_fstat64(fd, &st) != 0)
        return -1;
    size = st.st_size;
    return 0;
}
#else
int osOpen(const std::filesystem::path& p) {
    return ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
}
long long osReadAt(int fd, char* dst, std::size_t n, std::int64_t offset) {
    return ::pread(fd, dst, n, offset);
}
int osClose(int fd) {
    return ::close(fd);
}
int osSize(int fd, std::int64_t& size) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return -1;
    size = st.st_size;
    return 0;
}
#endif

#if !defined(_WIN32)
// Whether the file the kernel started is the program's interpreter, named in its header.
bool startedThroughLoader(const struct stat& started) {
    const char* interpreter = nullptr;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_INTERP)
                    *static_cast<const char**>(out) =
                        reinterpret_cast<const char*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
            return 1; // the first is the program
        },
        &interpreter);
    struct stat st {};
    return interpreter && ::stat(interpreter, &st) == 0 && st.st_dev == started.st_dev &&
           st.st_ino == started.st_ino;
}
#endif

} // namespace

TReadError TReadError::fromSystemError(int error, const std::filesystem::path& path) {
    switch (error) {
    case ENOENT:
        if (folderMissing(path))
            return TReadError("Invalid filename", error);
        return TReadError("File not found", error);
    case ENOTDIR:
        return TReadError("Invalid filename", error);
    case EMFILE:
    case ENFILE:
        return TReadError("Too many open files", error);
    case EACCES:
    case EPERM:
        return TReadError("File access denied", error);
    default:
        return TReadError("I/O error " + std::to_string(error), error);
    }
}

TReadError TReadError::readBeyondEnd() {
    return TReadError("Read beyond end of file", 0);
}

int TFileCalls::open(const std::filesystem::path& path) {
    return osOpen(path);
}
long long TFileCalls::readAt(int fd, char* destination, std::size_t count, std::int64_t offset) {
    return osReadAt(fd, destination, count, offset);
}
int TFileCalls::size(int fd, std::int64_t& size) {
    return osSize(fd, size);
}
int TFileCalls::close(int fd) {
    return osClose(fd);
}
TFileCalls& TFileCalls::system() {
    static TFileCalls calls;
    return calls;
}

TOsFile::TOsFile(const std::filesystem::path& path, TFileCalls& calls, std::size_t bufferLimit)
    : m_calls(calls), m_bufferLimit(bufferLimit) {
    do
        m_fd = m_calls.open(path);
    while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        throw TReadError::fromSystemError(errno, path);
}

TOsFile::~TOsFile() {
    if (m_fd >= 0)
        m_calls.close(m_fd);
}

std::int64_t TOsFile::size() {
    if (m_size < 0) {
        std::int64_t result = 0;
        if (m_calls.size(m_fd, result) != 0)
            throw TReadError::fromSystemError(errno);
        m_size = result;
    }
    return m_size;
}

void TOsFile::seek(std::int64_t position) {
    if (position < 0)
        throw TReadError::fromSystemError(EINVAL);
    m_position = position;
}

std::int64_t TOsFile::position() {
    return m_position;
}

std::size_t TOsFile::readAt(std::int64_t offset, char* destination, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const long long got = m_calls.readAt(m_fd, destination + done, count - done, offset);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw TReadError::fromSystemError(errno);
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
        offset += got;
    }
    return done;
}

const char* TOsFile::tryConsume(std::size_t count) {
    const std::int64_t bufferEnd = m_bufferStart + static_cast<std::int64_t>(m_bufferLength);
    if (m_position < m_bufferStart || m_position + static_cast<std::int64_t>(count) > bufferEnd)
        return nullptr;
    const char* at = m_buffer.get() + (m_position - m_bufferStart);
    m_position += static_cast<std::int64_t>(count);
    return at;
}

void TOsFile::readExact(void* destination, std::size_t count) {
    auto* out = static_cast<char*>(destination);
    if (const char* buffered = tryConsume(count)) {
        std::memcpy(out, buffered, count);
        return;
    }

    // A read where the last one ended goes on in one forward pass: it fetches everything up to
    // the end of the file, within the limit, so the next reads come from the buffer. A read
    // elsewhere (the trailer, the magic) fetches just what it asks for, so that a file that
    // holds no block costs no more than those few bytes. Every read goes through the buffer,
    // however large, so that a short one leaves the destination untouched.
    const bool forward = m_bufferLength > 0 &&
                         m_position == m_bufferStart + static_cast<std::int64_t>(m_bufferLength);
    std::size_t fill = count;
    if (forward) {
        const std::int64_t remaining = std::max<std::int64_t>(size() - m_position, 0);
        fill = static_cast<std::size_t>(
            std::clamp<std::int64_t>(remaining, static_cast<std::int64_t>(count),
                                     static_cast<std::int64_t>(std::max(count, m_bufferLimit))));
    }
    m_bufferLength = 0;
    if (fill > m_bufferCapacity) {
        m_buffer.reset(new char[fill]);
        m_bufferCapacity = fill;
    }
    m_bufferStart = m_position;
    m_bufferLength = readAt(m_position, m_buffer.get(), fill);
    if (m_bufferLength < count)
        throw TReadError::readBeyondEnd();
    std::memcpy(out, m_buffer.get(), count);
    m_position += static_cast<std::int64_t>(count);
}

void TOsFile::close() {
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    m_fd = -1;
    // An interrupted close has still freed the descriptor (Linux frees it first), so it is
    // neither retried, which could close a descriptor opened meanwhile, nor a failure.
    if (m_calls.close(fd) != 0 && errno != EINTR)
        throw TReadError::fromSystemError(errno);
}

std::filesystem::path ownExecutablePath() {
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return std::filesystem::path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
#else
    // /proc/self/exe is the file the kernel started: the dynamic loader's when the program was
    // started through it (ld.so PROGRAM). AT_EXECFN is the path that started the program (the
    // loader makes it the program's), relative to the folder it started in, which start-up
    // does not leave; so it serves then, and where there is no /proc. Otherwise /proc/self/exe,
    // which still leads to the running file if its path has since been renamed or replaced.
    const char* started = nullptr;
#ifdef AT_EXECFN
    started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
#endif
    const std::filesystem::path self = "/proc/self/exe";
    struct stat st {};
    if (started && (::stat(self.c_str(), &st) != 0 || startedThroughLoader(st)))
        return started;
    return self;
#endif
}
