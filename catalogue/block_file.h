// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The texts of the failures as the user reads them (the error box adds a full stop); any other
// failure of the system reads IoErrorPrefix and the system's number.
namespace readtexts {
inline constexpr std::string_view FileNotFound = "File not found";
inline constexpr std::string_view InvalidFilename = "Invalid filename";
inline constexpr std::string_view TooManyOpenFiles = "Too many open files";
inline constexpr std::string_view AccessDenied = "File access denied";
inline constexpr std::string_view ShortRead = "Read beyond end of file";
inline constexpr std::string_view IoErrorPrefix = "I/O error ";
} // namespace readtexts

// A failed file operation, carrying the text the user is shown.
class TReadError : public std::runtime_error {
public:
    TReadError(const std::string& text, int systemError)
        : std::runtime_error(text), m_systemError(systemError) {}

    // The operating system's error number (errno, or GetLastError() on Windows), or 0 for a short
    // read.
    int systemError() const { return m_systemError; }

    static TReadError fromSystemError(int error, const std::filesystem::path& path = {});
    static TReadError readBeyondEnd();

private:
    int m_systemError;
};

// The file operations the block reader needs, each failing with a TReadError. An interface so
// that tests can make any one of them fail.
class TBlockFile {
public:
    virtual ~TBlockFile() = default;
    virtual std::int64_t size() = 0;
    virtual void seek(std::int64_t position) = 0; // from the start of the file
    virtual std::int64_t position() = 0;
    virtual void readExact(void* destination, std::size_t count) = 0;
    virtual void close() = 0;
    // The next count bytes, consumed, when they are at hand without a system call; otherwise
    // nullptr and nothing consumed, and the caller uses readExact. Valid until the next call.
    virtual const char* tryConsume(std::size_t /*count*/) { return nullptr; }
};

#ifdef _WIN32
using TFileHandle = void*; // a HANDLE of the Win32 file API
#else
using TFileHandle = int; // a descriptor
#endif

// The system calls under TOsFile, each answering as the system does: on failure an invalid
// handle or -1, with the system's number in errno, on Windows in GetLastError(). A class of its
// own so that tests can interrupt or fail any one of them.
class TFileCalls {
public:
    virtual ~TFileCalls() = default;
    virtual TFileHandle open(const std::filesystem::path& path); // read only
    virtual long long readAt(TFileHandle file, char* destination, std::size_t count,
                             std::int64_t offset);
    virtual int size(TFileHandle file, std::int64_t& size);
    virtual int close(TFileHandle file);

    static TFileHandle invalidHandle();
    static TFileCalls& system();
};

// A file opened for reading only, letting others read and write it meanwhile. Reads are served
// from one buffer so that the reader's many small reads cost no system call each.
class TOsFile final : public TBlockFile {
public:
    // The most that a forward read fetches ahead of what it asks for.
    static constexpr std::size_t DefaultBufferLimit = 16 * 1024 * 1024;

    explicit TOsFile(const std::filesystem::path& path, TFileCalls& calls = TFileCalls::system(),
                     std::size_t bufferLimit = DefaultBufferLimit);
    ~TOsFile() override;
    TOsFile(const TOsFile&) = delete;
    TOsFile& operator=(const TOsFile&) = delete;

    std::int64_t size() override;
    void seek(std::int64_t position) override;
    std::int64_t position() override;
    void readExact(void* destination, std::size_t count) override;
    void close() override;
    const char* tryConsume(std::size_t count) override;

private:
    std::size_t readAt(std::int64_t offset, char* destination, std::size_t count);

    TFileCalls& m_calls;
    std::size_t m_bufferLimit;
    TFileHandle m_file = TFileCalls::invalidHandle();
    std::int64_t m_position = 0;
    std::int64_t m_size = -1;         // asked of the system once
    std::unique_ptr<char[]> m_buffer; // not zeroed: every byte used was read
    std::size_t m_bufferCapacity = 0;
    std::int64_t m_bufferStart = 0;
    std::size_t m_bufferLength = 0;
};

// The path of the running program's own executable file, also when it was started through the
// dynamic loader or where there is no /proc.
std::filesystem::path ownExecutablePath();
