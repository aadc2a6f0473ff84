// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "tools/hullblock/file_replace.h"

#include "tools/hullblock/source_error.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void failWith(const fs::path& path, const std::string& what, int error = 0) {
    std::string message = path.string() + ": " + what;
    if (error)
        message += std::string(": ") + std::strerror(error);
    throw TSourceError(message);
}

fs::path folderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// The system refuses to follow a link in a sticky folder that everyone may write (/tmp) unless
// the link is the follower's or the folder owner's (protected_symlinks), so that no one can
// lead another user's write to a file of theirs. This run resolves links itself, so it applies
// the rule itself, whatever the system's setting.
void refuseUnprotectedLink(const fs::path& link, const struct stat& linkStat,
                           const fs::path& folder) {
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0)
        failWith(folder, "cannot be examined", errno);
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    if (!shared || linkStat.st_uid == ::geteuid() || linkStat.st_uid == dir.st_uid)
        return;
    failWith(link, "a symbolic link of user " + std::to_string(linkStat.st_uid) +
                       " in a sticky folder that everyone may write, which belongs to user " +
                       std::to_string(dir.st_uid) +
                       ": not followed, since its owner could lead this write to any file "
                       "(the system follows no such link either): refused");
}

// The path that is replaced: its symbolic links, in any component, followed to the file they
// lead to, each under the rule above. A path without links is kept as it is spelt.
fs::path resolvedTarget(const fs::path& path) {
    std::vector<fs::path> pending; // components still to walk, the next one last
    for (const auto& part : path.relative_path())
        pending.insert(pending.begin(), part);
    fs::path resolved = path.is_absolute() ? path.root_path() : fs::current_path();
    int links = 0;
    bool nameIsLink = false; // the last component is a link: the file must be where it leads
    while (!pending.empty()) {
        const fs::path part = pending.back();
        pending.pop_back();
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            resolved = resolved.parent_path();
            continue;
        }
        const fs::path next = resolved / part;
        struct stat st {};
        if (::lstat(next.c_str(), &st) != 0) {
            if (errno == ENOENT && pending.empty() && nameIsLink)
                failWith(path, "a symbolic link that leads to no file", errno);
            if (links == 0)
                return path;
            // Left to the steps that open the folder or the file to name what is missing.
            resolved = next;
            for (; !pending.empty(); pending.pop_back())
                resolved /= pending.back();
            return resolved;
        }
        if (!S_ISLNK(st.st_mode)) {
            resolved = next;
            continue;
        }
        nameIsLink = nameIsLink || pending.empty();
        refuseUnprotectedLink(next, st, resolved);
        if (++links > 40)
            failWith(path, "cannot be followed", ELOOP);
        std::error_code ec;
        const fs::path leadsTo = fs::read_symlink(next, ec);
        if (ec)
            failWith(next, "cannot be read", ec.value());
        if (leadsTo.is_absolute())
            resolved = leadsTo.root_path();
        const fs::path parts = leadsTo.relative_path();
        for (auto part = parts.end(); part != parts.begin();)
            pending.push_back(*--part);
    }
    return links == 0 ? path : resolved;
}

TFileState stateFrom(const struct stat& st) {
    TFileState s;
    s.Exists = true;
    s.Device = st.st_dev;
    s.Inode = st.st_ino;
    s.Size = st.st_size;
    s.Modified = st.st_mtim;
    return s;
}

// The named temporary for the signal handler, which may only call async-signal-safe
// functions: its folder's descriptor and its name, set and cleared with the signals blocked.
int g_temporaryFolder = -1;
char g_temporaryName[NAME_MAX + 1];
volatile std::sig_atomic_t g_temporaryActive = 0;
constexpr int CleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ};

extern "C" void removeTemporaryAndEnd(int signal) {
    if (g_temporaryActive)
        ::unlinkat(g_temporaryFolder, g_temporaryName, 0);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void installCleanupHandlers() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (int signal : CleanupSignals) {
        struct sigaction old {};
        ::sigaction(signal, nullptr, &old);
        if (old.sa_handler == SIG_IGN)
            continue; // nohup and the like want it ignored
        struct sigaction action {};
        action.sa_handler = removeTemporaryAndEnd;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

class TSignalsBlocked {
public:
    TSignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (int signal : CleanupSignals)
            sigaddset(&set, signal);
        ::sigprocmask(SIG_BLOCK, &set, &m_old);
    }
    ~TSignalsBlocked() { ::sigprocmask(SIG_SETMASK, &m_old, nullptr); }
    TSignalsBlocked(const TSignalsBlocked&) = delete;
    TSignalsBlocked& operator=(const TSignalsBlocked&) = delete;

private:
    sigset_t m_old;
};

// Held from the start of a replacement to its end, so that two runs into one folder take their
// turns, the second sees what the first did, and a temporary of ours that has a name while the
// lock is had is one that a killed run left.
class TFolderLock {
public:
    explicit TFolderLock(const fs::path& folder) {
        m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0)
            failWith(folder, "cannot be opened", errno);
        int result;
        do
            result = ::flock(m_fd, LOCK_EX);
        while (result != 0 && errno == EINTR);
        if (result != 0) {
            const int error = errno;
            ::close(m_fd);
            failWith(folder, "cannot be locked", error);
        }
    }
    ~TFolderLock() { ::close(m_fd); }
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

// A temporary's name: ".NAME.hullblock.XXXXXX", NAME cut (at a character's start) so that the
// whole fits the folder's limit on a name even when NAME alone nearly fills it.
constexpr std::string_view TemporaryMark = ".hullblock.";
constexpr std::size_t RandomLength = 6;

std::string temporaryStem(int folder, const std::string& name) {
    long limit = ::fpathconf(folder, _PC_NAME_MAX);
    if (limit <= 0 || limit > NAME_MAX)
        limit = NAME_MAX;
    const std::size_t room =
        static_cast<std::size_t>(limit) - 1 - TemporaryMark.size() - RandomLength;
    std::size_t cut = std::min(name.size(), room);
    while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return "." + name.substr(0, cut) + std::string(TemporaryMark);
}

bool isTemporaryOf(std::string_view candidate, std::string_view stem) {
    if (candidate.size() != stem.size() + RandomLength || !candidate.starts_with(stem))
        return false;
    return std::all_of(candidate.begin() + static_cast<std::ptrdiff_t>(stem.size()),
                       candidate.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

std::string randomName(const std::string& stem) {
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    std::string name = stem;
    for (std::size_t i = 0; i < RandomLength; ++i)
        name += Letters[pick(generator)];
    return name;
}

// A run killed between naming its temporary and renaming it (SIGKILL, a power cut) leaves
// the temporary; the next run into the same file removes it. Only a regular file of this user
// with no other link is taken for one.
void removeStaleTemporaries(int folder, const fs::path& folderPath, const std::string& stem) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        failWith(folderPath, "cannot be read", errno);
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        failWith(folderPath, "cannot be read", errno);
    }
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryOf(entry->d_name, stem))
            continue;
        struct stat st {};
        if (::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1)
            stale.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const auto& name : stale)
        ::unlinkat(folder, name.c_str(), 0);
}

// The replacement's bytes in a file beside the target: unnamed (O_TMPFILE) while it is written
// and checked, so that a run killed meanwhile leaves nothing, and named only for the moment
// before it is renamed into place. Where the system has no unnamed files, a named one from the
// start. Removed unless it was renamed into place.
class TTemporary {
public:
    TTemporary(const TFolderLock& folder, const fs::path& folderPath, const std::string& stem)
        : m_folder(folder.fd()), m_folderPath(folderPath), m_stem(stem) {
        installCleanupHandlers();
        m_fd = ::openat(m_folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (m_fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
            createNamed();
        else if (m_fd < 0)
            failWith(folderPath, "no temporary file can be created in it", errno);
    }
    ~TTemporary() {
        if (m_fd >= 0)
            ::close(m_fd);
        forgetName(true);
    }
    TTemporary(const TTemporary&) = delete;
    TTemporary& operator=(const TTemporary&) = delete;

    int fd() const { return m_fd; }

    void write(std::string_view bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                failWith(where(), "write failed", errno);
            done += static_cast<std::size_t>(n);
        }
        if (::fsync(m_fd) != 0)
            failWith(where(), "write failed", errno);
    }

    // The replaced file's owner and mode; refused when its owner cannot be kept.
    void takeOwnerAndMode(const struct stat& target, const fs::path& targetPath) {
        struct stat own {};
        if (::fstat(m_fd, &own) != 0)
            failWith(where(), "cannot be examined", errno);
        if ((own.st_uid != target.st_uid || own.st_gid != target.st_gid) &&
            ::fchown(m_fd, target.st_uid, target.st_gid) != 0)
            failWith(targetPath,
                     "belongs to user " + std::to_string(target.st_uid) + " and group " +
                         std::to_string(target.st_gid) +
                         ", which a replacement written by this user cannot keep: refused",
                     errno);
        // After the owner, since changing it clears the set-user and set-group bits.
        if (::fchmod(m_fd, target.st_mode & 07777) != 0)
            failWith(where(), "cannot take the mode of " + targetPath.string(), errno);
    }

    void takeNewFileMode() {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(m_fd, 0666 & ~mask) != 0)
            failWith(where(), "cannot be given its mode", errno);
    }

    // Named, if it is not yet, and renamed over the target in the same folder.
    void renameTo(const std::string& target, std::string_view bytes) {
        TSignalsBlocked blocked;
        if (m_name.empty() && !linkUnnamed()) {
            // No way to name an unnamed file here (no /proc, no privilege): the bytes again,
            // into a named one of the same owner and mode.
            struct stat own {};
            if (::fstat(m_fd, &own) != 0)
                failWith(where(), "cannot be examined", errno);
            ::close(m_fd);
            m_fd = -1;
            createNamed();
            write(bytes);
            if (::fchown(m_fd, own.st_uid, own.st_gid) != 0 ||
                ::fchmod(m_fd, own.st_mode & 07777) != 0)
                failWith(where(), "cannot take the owner and mode of the replacement", errno);
        }
        if (::close(m_fd) != 0 && errno != EINTR) {
            m_fd = -1;
            failWith(where(), "write failed", errno);
        }
        m_fd = -1;
        if (::renameat(m_folder, m_name.c_str(), m_folder, target.c_str()) != 0)
            failWith(m_folderPath / target, "cannot be replaced", errno);
        forgetName(false);
    }

private:
    fs::path where() const {
        return m_folderPath / (m_name.empty() ? m_stem + "(unnamed)" : m_name);
    }

    // Called with the signals blocked, so that the handler never sees half a name.
    void nameIs(const std::string& name) {
        m_name = name;
        std::memcpy(g_temporaryName, name.c_str(), name.size() + 1);
        g_temporaryFolder = m_folder;
        g_temporaryActive = 1;
    }

    // A fresh name each try; one taken (by a file this run may not remove) is passed over.
    void createNamed() {
        TSignalsBlocked blocked;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = randomName(m_stem);
            m_fd = ::openat(m_folder, name.c_str(),
                            O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (m_fd >= 0)
                return nameIs(name);
            if (errno != EEXIST)
                break;
        }
        failWith(m_folderPath, "no temporary file can be created in it", errno);
    }

    // Through /proc, or for a privileged user by the descriptor alone; false when neither is
    // to be had. Called with the signals blocked.
    bool linkUnnamed() {
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = randomName(m_stem);
            if (::linkat(AT_FDCWD, self.c_str(), m_folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
                (errno == ENOENT &&
                 ::linkat(m_fd, "", m_folder, name.c_str(), AT_EMPTY_PATH) == 0)) {
                nameIs(name);
                return true;
            }
            if (errno == ENOENT || errno == EPERM)
                return false;
            if (errno != EEXIST)
                break;
        }
        failWith(m_folderPath, "the replacement cannot be named in it", errno);
    }

    void forgetName(bool remove) {
        if (m_name.empty())
            return;
        TSignalsBlocked blocked;
        if (remove)
            ::unlinkat(m_folder, m_name.c_str(), 0);
        m_name.clear();
        g_temporaryActive = 0;
    }

    int m_folder;
    fs::path m_folderPath;
    std::string m_stem;
    int m_fd = -1;
    std::string m_name; // empty while unnamed
};

} // namespace

TFileIdentity identityOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return {st.st_dev, st.st_ino, {}};
    // Not there (yet): its folder and name, after following a dangling link to where it
    // points.
    fs::path named = path;
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() == fs::file_type::symlink) {
        const fs::path link = fs::read_symlink(path, ec);
        named = link.is_absolute() ? link : folderOf(path) / link;
    }
    if (::stat(folderOf(named).c_str(), &st) != 0)
        failWith(named, "its folder cannot be found", errno);
    return {st.st_dev, st.st_ino, named.filename().string()};
}

bool TFileState::operator==(const TFileState& o) const {
    if (Exists != o.Exists)
        return false;
    return !Exists ||
           (Device == o.Device && Inode == o.Inode && Size == o.Size &&
            Modified.tv_sec == o.Modified.tv_sec && Modified.tv_nsec == o.Modified.tv_nsec);
}

TFileState stateOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return stateFrom(st);
    if (errno != ENOENT)
        failWith(path, "cannot be examined", errno);
    return {};
}

void replaceFile(const fs::path& path, std::string_view bytes, const TFileState& before,
                 const TReplaceOptions& options) {
    const fs::path target = resolvedTarget(path);
    const fs::path folder = folderOf(target);
    const std::string name = target.filename().string();
    TFolderLock lock(folder);
    const std::string stem = temporaryStem(lock.fd(), name);
    removeStaleTemporaries(lock.fd(), folder, stem);
    TTemporary temporary(lock, folder, stem);
    temporary.write(bytes);
    if (options.Check)
        options.Check(temporary.fd());

    struct stat st {};
    const bool exists = ::fstatat(lock.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
        failWith(target, "cannot be examined", errno);
    TFileState now;
    if (exists) {
        if (S_ISLNK(st.st_mode))
            failWith(target, "became a symbolic link while this run worked: left alone");
        if (!S_ISREG(st.st_mode))
            failWith(target, "is not a regular file: left alone");
        now = stateFrom(st);
    }
    if (!(now == before))
        failWith(target, std::string(before.Exists ? "was replaced or changed" : "was created") +
                             " by someone else while this run worked (another hullblock run?): "
                             "left as they left it");
    if (exists) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 0777));
        // No write bit refuses even a user whom the system would let write it.
        if ((st.st_mode & 0222) == 0)
            failWith(target, std::string("may not be written (mode ") + mode + "): left alone");
        if (::faccessat(lock.fd(), name.c_str(), W_OK, 0) != 0)
            failWith(target, std::string("may not be written (mode ") + mode + "): left alone",
                     errno);
        if (st.st_nlink > 1 && !options.SplitHardLinks)
            failWith(target, "has " + std::to_string(st.st_nlink) +
                                 " hard links; a replacement would part this name from the "
                                 "others: left alone (--split-hard-links replaces this name "
                                 "only)");
        temporary.takeOwnerAndMode(st, target);
    } else {
        temporary.takeNewFileMode();
    }
    temporary.renameTo(name, bytes);
}
