// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// A descriptor, closed when it goes.
class TFd {
public:
    TFd() = default;
    explicit TFd(int fd) : m_fd(fd) {}
    TFd(TFd&& o) noexcept : m_fd(std::exchange(o.m_fd, -1)) {}
    TFd& operator=(TFd&& o) noexcept {
        if (this != &o) {
            reset();
            m_fd = std::exchange(o.m_fd, -1);
        }
        return *this;
    }
    ~TFd() { reset(); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    void reset() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// Where a path leads: its final folder, open, and the name in it. Found by one walk that opens
// each folder relative to the one before without following a link, and follows each link it
// meets itself, under the rule the system applies to links in shared folders
// (protected_symlinks) whatever the system's setting; so a folder on the way swapped for a
// link after it was passed changes nothing, and every later step works on Folder.
struct TWalkedPath {
    TFd Folder;                       // open for reading
    std::filesystem::path FolderPath; // for messages: as spelt where no link was met
    std::filesystem::path Shown;      // the file, likewise
    std::string Name;
};
// Throws TSourceError for a path that leads to a folder or to no regular file, or through a
// link that the rule refuses.
TWalkedPath walkTo(const std::filesystem::path& path);

// A sticky folder that everyone may write (/tmp): where the system follows no other user's
// link and opens no other user's file for writing, unless it is the folder owner's.
bool isSharedSticky(const struct stat& folder);

// What a file's type is, in words: "a folder", "a pipe", ...
std::string kindOf(mode_t mode);
