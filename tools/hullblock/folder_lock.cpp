// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "tools/hullblock/folder_lock.h"

#include "tools/hullblock/source_error.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>

namespace fs = std::filesystem;

namespace {

// The process that holds an flock on the file fd is open on, as "process PID (NAME)", or
// empty where /proc does not tell.
std::string lockHolder(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {};
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, advisory, mode, pid, file;
        fields >> number >> kind >> advisory >> mode >> pid >> file;
        if (kind != "FLOCK" || file != id) // a waiter's line has "->" for its kind
            continue;
        std::ifstream comm("/proc/" + pid + "/comm");
        std::string name;
        std::getline(comm, name);
        return "process " + pid + (name.empty() ? "" : " (" + name + ")");
    }
    return {};
}

} // namespace

TFolderLock::TFolderLock(int folder, const fs::path& folderPath, std::chrono::milliseconds wait)
    : m_fd(folder) {
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        return;
    if (errno != EWOULDBLOCK)
        failOn(folderPath.string(), "cannot be locked", errno);
    const std::string holder = lockHolder(m_fd);
    const std::string by = holder.empty() ? "another process" : holder;
    std::fprintf(stderr, "hullblock: %s: waiting for %s to let go of its lock\n",
                 folderPath.c_str(), by.c_str());
    if (!waitFor(wait, folderPath)) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait).count();
        failOn(folderPath.string(), "locked by " + by + ", which did not let it go within " +
                                        std::to_string(seconds) +
                                        " s: nothing written (--lock-wait SECONDS waits longer)");
    }
}

// A blocking wait, so that the system queues this run behind the holder, cut short by a timer
// that repeats in case its first signal comes before the wait begins.
bool TFolderLock::waitFor(std::chrono::milliseconds wait, const fs::path& folderPath) {
    struct sigaction alarm {};
    struct sigaction oldAlarm {};
    alarm.sa_handler = [](int) {};
    sigemptyset(&alarm.sa_mask);
    ::sigaction(SIGALRM, &alarm, &oldAlarm); // no SA_RESTART: the wait ends with EINTR
    const auto deadline = std::chrono::steady_clock::now() + wait;
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(wait).count() + 1;
    struct itimerval timer {};
    struct itimerval oldTimer {};
    timer.it_value.tv_sec = static_cast<time_t>(micros / 1000000);
    timer.it_value.tv_usec = static_cast<suseconds_t>(micros % 1000000);
    timer.it_interval.tv_usec = 50000;
    ::setitimer(ITIMER_REAL, &timer, &oldTimer);
    int result = 0;
    int error = 0;
    while ((result = ::flock(m_fd, LOCK_EX)) != 0 && (error = errno) == EINTR &&
           std::chrono::steady_clock::now() < deadline) {
    }
    ::setitimer(ITIMER_REAL, &oldTimer, nullptr);
    ::sigaction(SIGALRM, &oldAlarm, nullptr);
    if (result == 0)
        return true;
    if (error != EINTR)
        failOn(folderPath.string(), "cannot be locked", error);
    return false;
}
