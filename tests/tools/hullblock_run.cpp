// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "tests/tools/hullblock_run.h"

#include "tools/hullblock/source_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

const std::string Tool = HULLBLOCK_PATH;
const fs::path Tables = SOURCE_TABLES_DIR;

std::string shellWord(const fs::path& p) {
    return "'" + p.string() + "'";
}

namespace {

TRun runCommand(std::string command, const std::vector<std::string>& arguments) {
    for (const auto& a : arguments)
        command += " " + shellWord(a);
    FILE* pipe = ::popen((command + " 2>&1 >/dev/null").c_str(), "r");
    std::string errors;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        errors += buffer;
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, errors};
}

std::string asPlainUser() {
    if (::geteuid() != 0)
        return "";
    const std::string id = std::to_string(plainUser());
    return "setpriv --reuid=" + id + " --regid=" + id + " --clear-groups ";
}

} // namespace

// A run that hangs fails its test instead of the whole suite's time.
const std::string Bounded = "timeout 60 ";

TRun hullblock(const std::vector<std::string>& arguments) {
    return runCommand(Bounded + Tool, arguments);
}

uid_t plainUser() {
    return ::geteuid() == 0 ? 65534 : ::geteuid();
}

TRun hullblockAsPlainUser(const std::vector<std::string>& arguments) {
    return runCommand(Bounded + asPlainUser() + Tool, arguments);
}

TRun hullblockAs(TCaller caller, const std::vector<std::string>& arguments) {
    return caller == TCaller::Root ? hullblock(arguments) : hullblockAsPlainUser(arguments);
}

uid_t uidOf(TCaller caller) {
    return caller == TCaller::Root ? 0 : plainUser();
}

std::string callerUnavailable(TCaller caller, const fs::path& folder) {
    if (caller == TCaller::Root)
        return ::geteuid() == 0 ? "" : "needs root to act for root and give files to others";
    const std::string probe = asPlainUser() + "test -x " + shellWord(folder);
    if (std::system(probe.c_str()) != 0)
        return "user " + std::to_string(plainUser()) + " cannot reach " + folder.string() +
               " (TMPDIR)";
    return "";
}

int run(const std::vector<std::string>& arguments) {
    return hullblock(arguments).Status;
}

TChild::TChild(const std::vector<std::string>& arguments, int uid) {
    m_pid = ::fork();
    if (m_pid == 0) {
        if (uid >= 0 && (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(uid)) != 0 ||
                         ::setuid(static_cast<uid_t>(uid)) != 0))
            ::_exit(126);
        std::vector<char*> argv{const_cast<char*>(Tool.c_str())};
        for (const auto& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        // As a terminal would start it, whatever this test's starter ignores.
        for (int s : {SIGINT, SIGTERM, SIGHUP})
            ::signal(s, SIG_DFL);
        ::execv(Tool.c_str(), argv.data());
        ::_exit(127);
    }
    EXPECT_GT(m_pid, 0) << "hullblock could not be started";
}

// A failed fork leaves -1, which kill() would take for every process there is.
void TChild::signal(int s) const {
    if (m_pid > 0)
        ::kill(m_pid, s);
}

int TChild::wait() const {
    int status = 0;
    if (m_pid <= 0)
        return -1;
    for (int i = 0; i < 4000; ++i) {
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, &status, 0);
    ADD_FAILURE() << "hullblock did not end";
    return status;
}

TFolderLocked::TFolderLocked(const fs::path& folder)
    : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_EQ(::flock(m_fd, LOCK_EX), 0);
}

void TFolderLocked::release() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

namespace {

// Whether a process waits for a lock: /proc/locks names each waiter on a "->" line.
bool waitsForALock(pid_t pid) {
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, arrow, kind, advisory, mode;
        long long owner = 0;
        fields >> number >> arrow >> kind >> advisory >> mode >> owner;
        if (arrow == "->" && owner == pid)
            return true;
    }
    return false;
}

} // namespace

bool waitUntilLocked(std::initializer_list<const TChild*> children) {
    for (int i = 0; i < 2000; ++i) {
        if (std::all_of(children.begin(), children.end(),
                        [](const TChild* c) { return waitsForALock(c->pid()); }))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::string shippedBase() {
    return readWholeFile(Tables / "base_hulls.tsv");
}
std::string shippedSeries() {
    return readWholeFile(Tables / "series.tsv");
}

TBlockFixture blockWith(const std::string& name) {
    TBlockFixture f;
    f.Prefix.clear();
    f.addSeries(name, "A series.", TBlockFixture::series(1, 1));
    return f;
}

const std::string Numbers = "\t1\t1\t0\t0\t0\t0\t0\t0\t0\t0\t100\t100\t0\t1\t";

const std::string Image = "\x7f"
                          "ELF image bytes";

void writeImage(const fs::path& path) {
    TBlockFixture::writeBytes(path, Image);
}

struct stat statOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

void giveTo(TCaller caller, const fs::path& path, gid_t rootsGroup) {
    const uid_t uid = uidOf(caller);
    if (::geteuid() == 0) {
        ASSERT_EQ(::lchown(path.c_str(), uid, caller == TCaller::Root ? rootsGroup : uid), 0);
    }
}
