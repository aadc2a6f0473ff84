// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "catalogue/block_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <link.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// What SetFilePointerEx answers for a position before the start of the file.
constexpr int NegativeSeekError = ERROR_NEGATIVE_SEEK;

int lastSystemError() {
    return static_cast<int>(::GetLastError());
}
// Windows has no signals that interrupt a call.
bool interrupted() {
    return false;
}

TFileHandle osOpen(const std::filesystem::path& p) {
    // Others may read and write the file meanwhile.
    return ::CreateFileW(p.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
long long osReadAt(TFileHandle file, char* dst, std::size_t n, std::int64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset));
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    DWORD got = 0;
    if (!::ReadFile(file, dst, static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30)), &got, &at))
        // A positioned read from the end or beyond it fails where the system would read nothing.
        return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return got;
}
int osClose(TFileHandle file) {
    return ::CloseHandle(file) ? 0 : -1;
}
int osSize(TFileHandle file, std::int64_t& size) {
    LARGE_INTEGER value{};
    if (!::GetFileSizeEx(file, &value))
        return -1;
    size = value.QuadPart;
    return 0;
}
#else
// What lseek answers for a position before the start of the file.
constexpr int NegativeSeekError = EINVAL;

int lastSystemError() {
    return errno;
}
bool interrupted() {
    return errno == EINTR;
}

bool folderMissing(const std::filesystem::path& path) {
    if (path.empty())
        return false;
    const auto parent = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    return !std::filesystem::is_directory(parent, ec);
}

TFileHandle osOpen(const std::filesystem::path& p) {
    return ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
}
long long osReadAt(TFileHandle fd, char* dst, std::size_t n, std::int64_t offset) {
    return ::pread(fd, dst, n, offset);
}
int osClose(TFileHandle fd) {
    return ::close(fd);
}
int osSize(TFileHandle fd, std::int64_t& size) {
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

TReadError TReadError::fromSystemError(int error,
                                       [[maybe_unused]] const std::filesystem::path& path) {
    switch (error) {
#ifdef _WIN32
    case ERROR_FILE_NOT_FOUND:
        return TReadError(std::string(readtexts::FileNotFound), error);
    case ERROR_PATH_NOT_FOUND:
        return TReadError(std::string(readtexts::InvalidFilename), error);
    case ERROR_TOO_MANY_OPEN_FILES:
        return TReadError(std::string(readtexts::TooManyOpenFiles), error);
    case ERROR_ACCESS_DENIED:
        return TReadError(std::string(readtexts::AccessDenied), error);
#else
    case ENOENT:
        if (folderMissing(path))
            return TReadError(std::string(readtexts::InvalidFilename), error);
        return TReadError(std::string(readtexts::FileNotFound), error);
    case ENOTDIR:
        return TReadError(std::string(readtexts::InvalidFilename), error);
    case EMFILE:
    case ENFILE:
        return TReadError(std::string(readtexts::TooManyOpenFiles), error);
    case EACCES:
    case EPERM:
        return TReadError(std::string(readtexts::AccessDenied), error);
#endif
    default:
        return TReadError(std::string(readtexts::IoErrorPrefix) + std::to_string(error), error);
    }
}

TReadError TReadError::readBeyondEnd() {
    return TReadError(std::string(readtexts::ShortRead), 0);
}

TFileHandle TFileCalls::open(const std::filesystem::path& path) {
    return osOpen(path);
}
long long TFileCalls::readAt(TFileHandle file, char* destination, std::size_t count,
                             std::int64_t offset) {
    return osReadAt(file, destination, count, offset);
}
int TFileCalls::size(TFileHandle file, std::int64_t& size) {
    return osSize(file, size);
}
int TFileCalls::close(TFileHandle file) {
    return osClose(file);
}
TFileHandle TFileCalls::invalidHandle() {
#ifdef _WIN32
    return INVALID_HANDLE_VALUE;
#else
    return -1;
#endif
}
TFileCalls& TFileCalls::system() {
    static TFileCalls calls;
    return calls;
}

TOsFile::TOsFile(const std::filesystem::path& path, TFileCalls& calls, std::size_t bufferLimit)
    : m_calls(calls), m_bufferLimit(bufferLimit) {
    do
        m_file = m_calls.open(path);
    while (m_file == TFileCalls::invalidHandle() && interrupted());
    if (m_file == TFileCalls::invalidHandle())
        throw TReadError::fromSystemError(lastSystemError(), path);
}

TOsFile::~TOsFile() {
    if (m_file != TFileCalls::invalidHandle())
        m_calls.close(m_file);
}

std::int64_t TOsFile::size() {
    if (m_size < 0) {
        std::int64_t result = 0;
        if (m_calls.size(m_file, result) != 0)
            throw TReadError::fromSystemError(lastSystemError());
        m_size = result;
    }
    return m_size;
}

void TOsFile::seek(std::int64_t position) {
    if (position < 0)
        throw TReadError::fromSystemError(NegativeSeekError);
    m_position = position;
}

std::int64_t TOsFile::position() {
    return m_position;
}

std::size_t TOsFile::readAt(std::int64_t offset, char* destination, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const long long got = m_calls.readAt(m_file, destination + done, count - done, offset);
        if (got < 0) {
            if (interrupted())
                continue;
            throw TReadError::fromSystemError(lastSystemError());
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
    if (m_file == TFileCalls::invalidHandle())
        return;
    const TFileHandle file = m_file;
    m_file = TFileCalls::invalidHandle();
    // An interrupted close has still freed the descriptor (Linux frees it first), so it is
    // neither retried, which could close a descriptor opened meanwhile, nor a failure.
    if (m_calls.close(file) != 0 && !interrupted())
        throw TReadError::fromSystemError(lastSystemError());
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
