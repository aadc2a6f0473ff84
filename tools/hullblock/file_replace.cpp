#include "tools/hullblock/file_replace.h"

#include "tools/hullblock/source_error.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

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

// The path that is replaced: a symbolic link is followed to the file it leads to.
fs::path resolvedTarget(const fs::path& path) {
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() != fs::file_type::symlink)
        return path;
    fs::path target = fs::canonical(path, ec);
    if (ec)
        failWith(path, "a symbolic link that leads to no file", ec.value());
    return target;
}

fs::path folderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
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

// The temporary's name for the signal handler, which may only call async-signal-safe
// functions: a fixed buffer, set and cleared with the signals blocked.
char g_temporary[4096];
volatile std::sig_atomic_t g_temporaryActive = 0;
constexpr int CleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ};

extern "C" void removeTemporaryAndEnd(int signal) {
    if (g_temporaryActive)
        ::unlink(g_temporary);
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

// A file of a unique name beside the target, created anew (never through a link), removed
// unless it was renamed into place.
class TTemporary {
public:
    TTemporary(const fs::path& folder, const fs::path& name) {
        std::string hidden(1, '.');
        hidden.append(name.string()).append(".XXXXXX");
        std::string pattern = (folder / hidden).string();
        if (pattern.size() >= sizeof g_temporary)
            failWith(folder / name, "the path is too long");
        installCleanupHandlers();
        TSignalsBlocked blocked;
        m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (m_fd < 0)
            failWith(folder, "no temporary file can be created beside " + name.string(), errno);
        m_path = pattern;
        std::memcpy(g_temporary, pattern.c_str(), pattern.size() + 1);
        g_temporaryActive = 1;
    }
    ~TTemporary() {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_path.empty()) {
            TSignalsBlocked blocked;
            ::unlink(m_path.c_str());
            g_temporaryActive = 0;
        }
    }
    TTemporary(const TTemporary&) = delete;
    TTemporary& operator=(const TTemporary&) = delete;

    void write(std::string_view bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                failWith(m_path, "write failed", errno);
            done += static_cast<std::size_t>(n);
        }
        if (::fsync(m_fd) != 0)
            failWith(m_path, "write failed", errno);
    }

    // The replaced file's owner and mode; refused when its owner cannot be kept.
    void takeOwnerAndMode(const struct stat& target, const fs::path& targetPath) {
        struct stat own {};
        if (::fstat(m_fd, &own) != 0)
            failWith(m_path, "cannot be examined", errno);
        if ((own.st_uid != target.st_uid || own.st_gid != target.st_gid) &&
            ::fchown(m_fd, target.st_uid, target.st_gid) != 0)
            failWith(targetPath,
                     "belongs to user " + std::to_string(target.st_uid) + " and group " +
                         std::to_string(target.st_gid) +
                         ", which a replacement written by this user cannot keep: refused",
                     errno);
        // After the owner, since changing it clears the set-user and set-group bits.
        if (::fchmod(m_fd, target.st_mode & 07777) != 0)
            failWith(m_path, "cannot take the mode of " + targetPath.string(), errno);
    }

    void takeNewFileMode() {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(m_fd, 0666 & ~mask) != 0)
            failWith(m_path, "cannot be given its mode", errno);
    }

    void renameTo(const fs::path& target) {
        if (::close(m_fd) != 0 && errno != EINTR) {
            m_fd = -1;
            failWith(m_path, "write failed", errno);
        }
        m_fd = -1;
        TSignalsBlocked blocked;
        if (::rename(m_path.c_str(), target.c_str()) != 0)
            failWith(target, "cannot be replaced", errno);
        m_path.clear();
        g_temporaryActive = 0;
    }

    const std::string& path() const { return m_path; }

private:
    int m_fd = -1;
    std::string m_path;
};

// Held while a run checks the target and renames over it, so that two runs into one folder
// take their turns and the second sees what the first did.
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

private:
    int m_fd = -1;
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
    TTemporary temporary(folder, target.filename());
    temporary.write(bytes);
    if (options.Check)
        options.Check(temporary.path());

    TFolderLock lock(folder);
    struct stat st {};
    const bool exists = ::lstat(target.c_str(), &st) == 0;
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
        if (::access(target.c_str(), W_OK) != 0)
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
    temporary.renameTo(target);
}
