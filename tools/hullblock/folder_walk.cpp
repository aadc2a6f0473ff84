// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "tools/hullblock/folder_walk.h"

#include "tools/hullblock/source_error.h"

#include <cerrno>
#include <climits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The system refuses to follow a link in a sticky folder that everyone may write (/tmp) unless
// the link is the follower's or the folder owner's, so that no one can lead another user's
// write to a file of theirs. Such a link cannot be swapped after it was examined: only its
// owner and the folder's may remove it there.
void refuseUnprotectedLink(const fs::path& link, const struct stat& linkStat, int folder,
                           const fs::path& folderPath) {
    struct stat dir {};
    if (::fstat(folder, &dir) != 0)
        failOn(folderPath.string(), "cannot be examined", errno);
    if (!isSharedSticky(dir) || linkStat.st_uid == ::geteuid() || linkStat.st_uid == dir.st_uid)
        return;
    failOn(link.string(),
           "a symbolic link of user " + std::to_string(linkStat.st_uid) +
               " in a sticky folder that everyone may write, which belongs to user " +
               std::to_string(dir.st_uid) +
               ": not followed, since its owner could lead this write to any file "
               "(the system follows no such link either): refused");
}

std::string readLinkAt(int folder, const std::string& name, const fs::path& shown) {
    std::vector<char> text(PATH_MAX + 1);
    const ssize_t n = ::readlinkat(folder, name.c_str(), text.data(), text.size());
    if (n < 0)
        failOn(shown.string(), "cannot be read", errno);
    if (static_cast<std::size_t>(n) >= text.size())
        failOn(shown.string(), "cannot be read", ENAMETOOLONG);
    return std::string(text.data(), static_cast<std::size_t>(n));
}

TFd openAt(int folder, const char* name, int flags, const fs::path& shown) {
    TFd fd(::openat(folder, name, flags | O_CLOEXEC));
    if (!fd)
        failOn(shown.string(), "cannot be opened", errno);
    return fd;
}

} // namespace

bool isSharedSticky(const struct stat& folder) {
    return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
}

std::string kindOf(mode_t mode) {
    switch (mode & S_IFMT) {
    case S_IFDIR:
        return "a folder";
    case S_IFIFO:
        return "a pipe";
    case S_IFSOCK:
        return "a socket";
    case S_IFCHR:
    case S_IFBLK:
        return "a device";
    case S_IFLNK:
        return "a symbolic link";
    case S_IFREG:
        return "a regular file";
    }
    return "not a regular file";
}

TWalkedPath walkTo(const fs::path& path) {
    const std::string last = path.filename().string();
    if (last.empty() || last == "." || last == "..")
        failOn(path.string(), "names a folder, not a file");
    std::vector<std::string> pending; // components still to walk, the next one last
    for (const auto& part : path.relative_path())
        pending.insert(pending.begin(), part.string());
    TFd folder = openAt(AT_FDCWD, path.is_absolute() ? "/" : ".", O_PATH | O_DIRECTORY,
                        path.is_absolute() ? path.root_path() : fs::path("."));
    fs::path resolved = path.is_absolute() ? path.root_path() : fs::current_path();
    int links = 0;
    int retries = 0;
    bool nameIsLink = false; // the last component is a link: the file must be where it leads
    while (!pending.empty()) {
        const std::string part = pending.back();
        pending.pop_back();
        if (part.empty() || part == ".")
            continue;
        const bool final = pending.empty();
        const fs::path next = resolved / part;
        if (part == "..") {
            if (final)
                failOn(path.string(), "leads to a folder, not a file");
            folder = openAt(folder.get(), "..", O_PATH | O_DIRECTORY, next);
            resolved = resolved.parent_path();
            continue;
        }
        struct stat st {};
        if (::fstatat(folder.get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            const int error = errno;
            if (error == ENOENT && final && nameIsLink)
                failOn(path.string(), "a symbolic link that leads to no file", error);
            if (error != ENOENT || !final)
                failOn(next.string(), "cannot be examined", error);
            st.st_mode = 0;
        }
        if (S_ISLNK(st.st_mode)) {
            struct stat led {};
            if (final && ::fstatat(folder.get(), part.c_str(), &led, 0) == 0 &&
                !S_ISREG(led.st_mode) && !S_ISDIR(led.st_mode))
                failOn(path.string(), "leads to " + kindOf(led.st_mode) +
                                          ", not a regular file: hullblock replaces files only");
            nameIsLink = nameIsLink || final;
            refuseUnprotectedLink(next, st, folder.get(), resolved);
            if (++links > 40)
                failOn(path.string(), "cannot be followed", ELOOP);
            const fs::path leadsTo = readLinkAt(folder.get(), part, next);
            if (leadsTo.is_absolute()) {
                folder = openAt(AT_FDCWD, "/", O_PATH | O_DIRECTORY, leadsTo.root_path());
                resolved = leadsTo.root_path();
            }
            const fs::path parts = leadsTo.relative_path();
            for (auto p = parts.end(); p != parts.begin();)
                pending.push_back((--p)->string());
            continue;
        }
        if (final) {
            if (st.st_mode != 0 && !S_ISREG(st.st_mode))
                failOn((links ? next : path).string(),
                       "is " + kindOf(st.st_mode) + ", not a regular file: left alone");
            TWalkedPath walked;
            walked.Folder = openAt(folder.get(), ".", O_RDONLY | O_DIRECTORY,
                                   links ? resolved : path.parent_path());
            walked.FolderPath =
                links ? resolved : (path.has_parent_path() ? path.parent_path() : ".");
            walked.Shown = links ? next : path;
            walked.Name = part;
            return walked;
        }
        TFd inner(
            ::openat(folder.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!inner) {
            const int error = errno;
            // Changed since it was examined (a folder swapped for a link): examined again.
            if ((error == ELOOP || error == ENOTDIR || error == ENOENT) && S_ISDIR(st.st_mode) &&
                ++retries < 100) {
                pending.push_back(part);
                continue;
            }
            failOn(next.string(), "cannot be opened", error);
        }
        folder = std::move(inner);
        resolved = next;
    }
    failOn(path.string(), "leads to a folder, not a file");
}
