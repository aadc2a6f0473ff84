// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "tools/hullblock/file_replace.h"

#include "tools/hullblock/folder_lock.h"
#include "tools/hullblock/folder_walk.h"
#include "tools/hullblock/kept_attributes.h"
#include "tools/hullblock/source_error.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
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
    failOn(path.string(), what, error);
}

fs::path folderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Another user's file in a sticky folder that everyone may write (/tmp) stays that user's
// after a replacement, who could then rewrite what this run wrote; the system refuses to open
// such a file for writing unless it is the opener's or the folder owner's (protected_regular),
// and so does this run, whatever the system's setting.
void refuseAnotherUsersSharedFile(int folder, const fs::path& folderPath, const struct stat& st,
                                  const fs::path& target) {
    struct stat dir {};
    if (::fstat(folder, &dir) != 0)
        failWith(folderPath, "cannot be examined", errno);
    if (!isSharedSticky(dir) || st.st_uid == ::geteuid() || st.st_uid == dir.st_uid)
        return;
    failWith(target, "belongs to user " + std::to_string(st.st_uid) +
                         " in a sticky folder that everyone may write, which belongs to user " +
                         std::to_string(dir.st_uid) +
                         ": its owner could rewrite what this run writes (the system opens no "
                         "such file for another user either): left alone");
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
        if (::unlinkat(folder, name.c_str(), 0) == 0)
            std::fprintf(stderr,
                         "hullblock: removed %s, the temporary that a run killed before it "
                         "finished left\n",
                         (folderPath / name).c_str());
}

// The replacement's bytes in a file beside the target: unnamed (O_TMPFILE) while it is written
// and checked, so that a run killed meanwhile leaves nothing, and named only for the moment
// before it is renamed into place. Where the system has no unnamed files, a named one from the
// start. Removed unless it was renamed into place.
class TTemporary {
public:
    TTemporary(int folder, const fs::path& folderPath, const std::string& stem)
        : m_folder(folder), m_folderPath(folderPath), m_stem(stem) {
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

    void write(const TContent& content) {
        if (content.PrefixFrom >= 0)
            copyPrefix(content.PrefixFrom, content.PrefixLength);
        writeAll(content.Bytes);
        if (::fsync(m_fd) != 0)
            failWith(where(), "write failed", errno);
    }

    // The replaced file's (or a new file's) owner, mode, access list and attributes.
    void take(const TKeptAttributes& kept, const fs::path& target) {
        m_kept = kept;
        m_target = target;
        giveAttributes(m_fd, m_kept, m_target, where());
    }

    // Named, if it is not yet, and renamed over the target in the same folder.
    void renameTo(const std::string& target, const TContent& content) {
        TSignalsBlocked blocked;
        if (m_name.empty() && !linkUnnamed()) {
            // No way to name an unnamed file here (no /proc, no privilege): the bytes again,
            // into a named one with the same attributes.
            ::close(m_fd);
            m_fd = -1;
            createNamed();
            write(content);
            giveAttributes(m_fd, m_kept, m_target, where());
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
    void writeAll(std::string_view bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                failWith(where(), "write failed", errno);
            done += static_cast<std::size_t>(n);
        }
    }

    // The source's first length bytes, its holes left holes, so that a sparse file stays so.
    void copyPrefix(int source, off_t length) {
        std::vector<char> buffer(1 << 20);
        off_t at = 0;
        while (at < length) {
            off_t data = ::lseek(source, at, SEEK_DATA);
            if (data < 0 && errno == ENXIO)
                break; // a hole to the end
            off_t hole = data < 0 ? -1 : ::lseek(source, data, SEEK_HOLE);
            if (data < 0)
                data = at; // no holes known here: all of it
            if (data >= length)
                break;
            if (hole <= data || hole > length)
                hole = length;
            for (at = data; at < hole;) {
                const auto want = static_cast<std::size_t>(
                    std::min<off_t>(hole - at, static_cast<off_t>(buffer.size())));
                const ssize_t n = ::pread(source, buffer.data(), want, at);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    failWith(where(), "the file it replaces cannot be read", n < 0 ? errno : EIO);
                if (::lseek(m_fd, at, SEEK_SET) < 0)
                    failWith(where(), "write failed", errno);
                writeAll({buffer.data(), static_cast<std::size_t>(n)});
                at += n;
            }
        }
        if (::ftruncate(m_fd, length) != 0 || ::lseek(m_fd, length, SEEK_SET) < 0)
            failWith(where(), "write failed", errno);
    }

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
    TKeptAttributes m_kept;
    fs::path m_target;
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

namespace {

// What refuses replacing the file name in folder, which st describes, or nothing.
void refuseTarget(int folder, const TWalkedPath& walked, const struct stat& st,
                  const TReplaceOptions& options) {
    const fs::path& target = walked.Shown;
    refuseAnotherUsersSharedFile(folder, walked.FolderPath, st, target);
    char mode[8];
    std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 0777));
    // No write bit refuses even a user whom the system would let write it.
    if ((st.st_mode & 0222) == 0)
        failWith(target, std::string("may not be written (mode ") + mode + "): left alone");
    if (::faccessat(folder, walked.Name.c_str(), W_OK, AT_SYMLINK_NOFOLLOW) != 0)
        failWith(target, std::string("may not be written (mode ") + mode + "): left alone", errno);
    if (st.st_nlink > 1 && !options.SplitHardLinks)
        failWith(target, "has " + std::to_string(st.st_nlink) +
                             " hard links; a replacement would part this name from the "
                             "others: left alone (--split-hard-links replaces this name "
                             "only)");
}

// The target as it is now, refused where it is no regular file or not what before saw.
bool examineTarget(const TWalkedPath& walked, const TFileState& before, struct stat& st) {
    const fs::path& target = walked.Shown;
    const bool exists =
        ::fstatat(walked.Folder.get(), walked.Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
        failWith(target, "cannot be examined", errno);
    TFileState now;
    if (exists) {
        if (S_ISLNK(st.st_mode))
            failWith(target, "became a symbolic link while this run worked: left alone");
        if (!S_ISREG(st.st_mode))
            failWith(target, "is " + kindOf(st.st_mode) + ", not a regular file: left alone");
        now = stateFrom(st);
    }
    if (!(now == before))
        failWith(target, std::string(before.Exists ? "was replaced or changed" : "was created") +
                             " by someone else while this run worked (another hullblock run?): "
                             "left as they left it");
    return exists;
}

} // namespace

void checkReplaceable(const fs::path& path, const TFileState& before,
                      const TReplaceOptions& options) {
    const TWalkedPath walked = walkTo(path);
    struct stat st {};
    if (examineTarget(walked, before, st))
        refuseTarget(walked.Folder.get(), walked, st, options);
}

void replaceFile(const fs::path& path, std::string_view bytes, const TFileState& before,
                 const TReplaceOptions& options) {
    replaceFile(path, TContent{-1, 0, bytes}, before, options);
}

void replaceFile(const fs::path& path, const TContent& content, const TFileState& before,
                 const TReplaceOptions& options) {
    const TWalkedPath walked = walkTo(path);
    const int folder = walked.Folder.get();
    const std::string& name = walked.Name;
    TFolderLock lock(folder, walked.FolderPath, options.LockWait);
    const std::string stem = temporaryStem(folder, name);
    removeStaleTemporaries(folder, walked.FolderPath, stem);
    TTemporary temporary(folder, walked.FolderPath, stem);
    temporary.write(content);
    if (options.Check)
        options.Check(temporary.fd());

    struct stat st {};
    if (!examineTarget(walked, before, st)) {
        temporary.take(newFileAttributes(folder, walked.FolderPath), walked.Shown);
        return temporary.renameTo(name, content);
    }
    refuseTarget(folder, walked, st, options);
    temporary.take(attributesOf(folder, name, st, walked.Shown), walked.Shown);
    temporary.renameTo(name, content);
}
