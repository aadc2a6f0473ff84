// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "tools/hullblock/kept_attributes.h"

#include "tools/hullblock/folder_walk.h"
#include "tools/hullblock/source_error.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/xattr.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* AccessList = "system.posix_acl_access";
constexpr const char* DefaultList = "system.posix_acl_default";
constexpr std::string_view UserPrefix = "user.";

// The system's form of an access list: a 32-bit version, then entries of a 16-bit tag, 16-bit
// permissions and 32-bit id, all little-endian.
constexpr std::size_t ListHeader = 4;
constexpr std::size_t ListEntry = 8;
enum : std::uint16_t { OwnerEntry = 0x01, GroupEntry = 0x04, MaskEntry = 0x10, OtherEntry = 0x20 };

std::uint16_t le16At(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      static_cast<unsigned char>(s[at + 1]) << 8);
}

// Reads one attribute through fd, or through path where fd cannot (opened only as a path);
// false when the file has none of that name.
bool readAttribute(int fd, const std::string& path, const char* name, std::string& value) {
    for (;;) {
        const ssize_t size = path.empty() ? ::fgetxattr(fd, name, nullptr, 0)
                                          : ::getxattr(path.c_str(), name, nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t n = path.empty() ? ::fgetxattr(fd, name, value.data(), value.size())
                                       : ::getxattr(path.c_str(), name, value.data(), value.size());
        if (n >= 0) {
            value.resize(static_cast<std::size_t>(n));
            return true;
        }
        if (errno != ERANGE) // grown meanwhile: again
            return false;
    }
}

std::string listNames(int fd, const std::string& path, const fs::path& shown) {
    for (;;) {
        const ssize_t size =
            path.empty() ? ::flistxattr(fd, nullptr, 0) : ::listxattr(path.c_str(), nullptr, 0);
        if (size < 0 && (errno == ENOTSUP || errno == ENOSYS))
            return {};
        if (size < 0)
            failOn(shown.string(), "its extended attributes cannot be read", errno);
        std::string names(static_cast<std::size_t>(size), '\0');
        const ssize_t n = path.empty() ? ::flistxattr(fd, names.data(), names.size())
                                       : ::listxattr(path.c_str(), names.data(), names.size());
        if (n >= 0) {
            names.resize(static_cast<std::size_t>(n));
            return names;
        }
        if (errno != ERANGE)
            failOn(shown.string(), "its extended attributes cannot be read", errno);
    }
}

} // namespace

TKeptAttributes attributesOf(int folder, const std::string& name, const struct stat& st,
                             const fs::path& shown) {
    TKeptAttributes kept;
    kept.KeepOwner = true;
    kept.Uid = st.st_uid;
    kept.Gid = st.st_gid;
    kept.Mode = st.st_mode & 07777;
    // Open for reading where it may be, else as a path, whose attributes /proc reaches.
    TFd file(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    std::string path;
    if (!file && errno == EACCES) {
        file = TFd(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        path = "/proc/self/fd/" + std::to_string(file.get());
    }
    struct stat now {};
    if (!file || ::fstat(file.get(), &now) != 0)
        failOn(shown.string(), "cannot be examined", errno);
    if (now.st_dev != st.st_dev || now.st_ino != st.st_ino)
        failOn(shown.string(), "was replaced by someone else while this run worked: left as "
                               "they left it");
    const std::string names = listNames(file.get(), path, shown);
    std::string list;
    for (std::size_t at = 0; at < names.size();) {
        const std::string attribute = names.c_str() + at;
        at += attribute.size() + 1;
        std::string value;
        if (attribute == AccessList) {
            if (readAttribute(file.get(), path, AccessList, value))
                list = std::move(value);
        } else if (attribute.starts_with(UserPrefix) &&
                   readAttribute(file.get(), path, attribute.c_str(), value)) {
            kept.Extended.emplace_back(attribute, std::move(value));
        }
    }
    // Last, since it sets the mode's group bits to its mask.
    if (!list.empty())
        kept.Extended.emplace_back(AccessList, std::move(list));
    return kept;
}

TKeptAttributes newFileAttributes(int folder, const fs::path& folderPath) {
    TKeptAttributes kept;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    kept.Mode = 0666 & ~mask;
    std::string list;
    if (!readAttribute(folder, {}, DefaultList, list))
        return kept;
    if (list.size() < ListHeader || (list.size() - ListHeader) % ListEntry != 0)
        failOn(folderPath.string(), "its default access list cannot be read");
    // As the system makes a file with 0666 from the list: the umask unused, the owner's, the
    // mask's (or the group's, without a mask) and the others' permissions cut to rw.
    bool hasMask = false;
    for (std::size_t at = ListHeader; at < list.size(); at += ListEntry)
        hasMask = hasMask || le16At(list, at) == MaskEntry;
    mode_t mode = 0;
    for (std::size_t at = ListHeader; at < list.size(); at += ListEntry) {
        const std::uint16_t tag = le16At(list, at);
        int shift = -1;
        if (tag == OwnerEntry)
            shift = 6;
        else if (tag == (hasMask ? MaskEntry : GroupEntry))
            shift = 3;
        else if (tag == OtherEntry)
            shift = 0;
        if (shift < 0)
            continue;
        const auto permissions = static_cast<std::uint16_t>(le16At(list, at + 2) & 06);
        list[at + 2] = static_cast<char>(permissions);
        list[at + 3] = 0;
        mode |= static_cast<mode_t>(permissions) << shift;
    }
    kept.Mode = mode;
    kept.Extended.emplace_back(AccessList, std::move(list));
    return kept;
}

void giveAttributes(int fd, const TKeptAttributes& kept, const fs::path& target,
                    const fs::path& temporary) {
    struct stat own {};
    if (::fstat(fd, &own) != 0)
        failOn(temporary.string(), "cannot be examined", errno);
    if (kept.KeepOwner && (own.st_uid != kept.Uid || own.st_gid != kept.Gid)) {
        if (::fchown(fd, kept.Uid, kept.Gid) != 0)
            failOn(target.string(),
                   "belongs to user " + std::to_string(kept.Uid) + " and group " +
                       std::to_string(kept.Gid) +
                       ", which a replacement written by this user cannot keep: refused",
                   errno);
        // Changing the owner clears the set-user and set-group bits.
        if (::fstat(fd, &own) != 0)
            failOn(temporary.string(), "cannot be examined", errno);
    }
    // A list the temporary took from its folder's default where the file had none would let in
    // more than the file did.
    const bool keepsAList = std::any_of(kept.Extended.begin(), kept.Extended.end(),
                                        [](const auto& a) { return a.first == AccessList; });
    if (!keepsAList && ::fremovexattr(fd, AccessList) != 0 && errno != ENODATA &&
        errno != ENOTSUP && errno != ENOSYS)
        failOn(temporary.string(), "cannot drop the access list its folder gave it", errno);
    // Only where it differs: some file systems (FAT) set no mode, yet give the right one.
    if ((own.st_mode & 07777) != kept.Mode && ::fchmod(fd, kept.Mode) != 0)
        failOn(temporary.string(), "cannot take the mode of " + target.string(), errno);
    for (const auto& [name, value] : kept.Extended)
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            failOn(target.string(),
                   (name == AccessList ? std::string("its access list")
                                       : "its extended attribute " + name) +
                       " cannot be kept on the replacement: refused",
                   errno);
    // Setting a list may clear the set-group bit for a user outside the group.
    if (!kept.Extended.empty() && ::fstat(fd, &own) == 0 && (own.st_mode & 07777) != kept.Mode &&
        ::fchmod(fd, kept.Mode) != 0)
        failOn(temporary.string(), "cannot take the mode of " + target.string(), errno);
}
