// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

// The tool tests' ways to run hullblock and look at what it left.
#include "tests/support/block_fixture.h"
#include "tools/hullblock/input_file.h"

#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

extern const std::string Tool;
extern const std::filesystem::path Tables;

std::string shellWord(const std::filesystem::path& p);

struct TRun {
    int Status; // the exit status, or -1 when a signal ended it
    std::string Errors;
};

TRun hullblock(const std::vector<std::string>& arguments);

// A user who is neither root nor anyone the tests give files to: this one when the tests run
// unprivileged, else 65534 (nobody), as whom hullblock then runs through setpriv.
uid_t plainUser();
TRun hullblockAsPlainUser(const std::vector<std::string>& arguments);
// The caller of a run, as whom hullblockAs runs it: root (the tests' own user, which must be
// root) or plainUser().
enum class TCaller { Root, Plain };
inline void PrintTo(TCaller caller, std::ostream* os) {
    *os << (caller == TCaller::Root ? "root" : "a plain user");
}
TRun hullblockAs(TCaller caller, const std::vector<std::string>& arguments);
uid_t uidOf(TCaller caller);
// Why a test of caller cannot run here, or empty: root needs the tests to run as root, and a
// plain user must reach the folder.
std::string callerUnavailable(TCaller caller, const std::filesystem::path& folder);
int run(const std::vector<std::string>& arguments);

// Started without waiting for it; its wait status once it ends.
class TChild {
public:
    // uid: run as that user (the test must be root), or -1 as this one.
    explicit TChild(const std::vector<std::string>& arguments, int uid = -1);
    void signal(int s) const;
    pid_t pid() const { return m_pid; }
    // Its wait status; one that never ends is killed after a generous bound and fails.
    int wait() const;

private:
    pid_t m_pid = -1;
};

// What hullblock takes its turn under: the folder's lock, held here to keep it waiting before it
// writes anything.
class TFolderLocked {
public:
    explicit TFolderLocked(const std::filesystem::path& folder);
    ~TFolderLocked() { release(); }
    TFolderLocked(const TFolderLocked&) = delete;
    TFolderLocked& operator=(const TFolderLocked&) = delete;
    void release();

private:
    int m_fd;
};

std::set<std::string> namesIn(const std::filesystem::path& folder);

// Waits, within a generous bound, until every child waits for the folder's lock.
bool waitUntilLocked(std::initializer_list<const TChild*> children);

std::string shippedBase();
std::string shippedSeries();

TBlockFixture blockWith(const std::string& name);
// The fields of a series line between its name and its description, tabs around them.
extern const std::string Numbers;

extern const std::string Image;
void writeImage(const std::filesystem::path& path);
struct stat statOf(const std::filesystem::path& path);

// Lets the caller enter and write the folder; skips the test when the caller cannot be had
// here.
#define PREPARE_FOR(caller, dir)                                                                   \
    do {                                                                                           \
        ASSERT_EQ(::chmod((dir).path().c_str(), 0777), 0);                                         \
        if (const std::string why = callerUnavailable(caller, (dir).path()); !why.empty())         \
            GTEST_SKIP() << why;                                                                   \
    } while (false)

// Gives the file to the caller (root's in rootsGroup), where the tests may give files away.
void giveTo(TCaller caller, const std::filesystem::path& path, gid_t rootsGroup = 0);
