// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <sys/types.h>

// The most bytes a hull block can take: its 32-bit trailer counts them.
inline constexpr std::uint64_t MaxBlockBytes = UINT32_MAX;
// The most a table can take of a block that size: each byte of its Windows-1251 texts at most
// three in UTF-8, and a record's numbers and tabs at most 128 characters.
inline constexpr std::uint64_t MaxTableBytes = 3 * MaxBlockBytes + 65536ull * 128;

// An input, open for reading: a regular file only, examined before a byte of it is read, so
// that a pipe or a device is refused, not read for ever. Throws TSourceError.
class TInputFile {
public:
    explicit TInputFile(const std::filesystem::path& path);
    ~TInputFile();
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;

    int fd() const { return m_fd; }
    off_t size() const { return m_size; }
    // All of it, refused unread when it holds more than limit bytes (what is named).
    std::string readAll(std::uint64_t limit, const char* what) const;
    // Where the hull block that ends the file starts, read from its trailer alone; -1 when it
    // ends in none.
    off_t blockStart() const;
    // From offset to the end.
    std::string readFrom(off_t offset) const;

private:
    std::string read(off_t offset, std::size_t length) const;

    std::filesystem::path m_path;
    int m_fd = -1;
    off_t m_size = 0;
};

// All of a file that is not larger than any block: a block, or a file made from one.
std::string readWholeFile(const std::filesystem::path& path);
