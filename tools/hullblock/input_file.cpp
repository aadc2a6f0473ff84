// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "tools/hullblock/input_file.h"

#include "catalogue/block_layout.h"
#include "tools/hullblock/folder_walk.h"
#include "tools/hullblock/source_error.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TInputFile::TInputFile(const std::filesystem::path& path) : m_path(path) {
    // Without waiting: opening a pipe waits for a writer.
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0)
        failOn(path.string(), "cannot be opened for reading", errno);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        const int error = errno;
        ::close(m_fd);
        failOn(path.string(), "cannot be examined", error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(m_fd);
        failOn(path.string(), S_ISDIR(st.st_mode)
                                  ? std::string("is a folder, not a file")
                                  : "is " + kindOf(st.st_mode) + ", not a regular file: not read");
    }
    m_size = st.st_size;
}

TInputFile::~TInputFile() {
    ::close(m_fd);
}

std::string TInputFile::read(off_t offset, std::size_t length) const {
    std::string bytes(length, '\0');
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n =
            ::pread(m_fd, bytes.data() + done, length - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failOn(m_path.string(), "read failed", errno);
        if (n == 0)
            failOn(m_path.string(), "became shorter while it was read");
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

std::string TInputFile::readAll(std::uint64_t limit, const char* what) const {
    if (static_cast<std::uint64_t>(m_size) > limit)
        failOn(m_path.string(), std::to_string(m_size) + " bytes, more than " + what +
                                    " can take (" + std::to_string(limit) + "): not read");
    return read(0, static_cast<std::size_t>(m_size));
}

off_t TInputFile::blockStart() const {
    if (static_cast<std::size_t>(m_size) < TrailerSize)
        return -1;
    const std::uint32_t trailer = loadLe32(read(m_size - TrailerSize, TrailerSize).data());
    if (trailer < RecordCountOffset + TrailerSize || trailer > static_cast<std::uint64_t>(m_size))
        return -1;
    const off_t start = m_size - static_cast<off_t>(trailer);
    return read(start, HullBlockMagic.size()) == HullBlockMagic ? start : -1;
}

std::string TInputFile::readFrom(off_t offset) const {
    return read(offset, static_cast<std::size_t>(m_size - offset));
}

std::string readWholeFile(const std::filesystem::path& path) {
    return TInputFile(path).readAll(MaxBlockBytes, "any hull block");
}
