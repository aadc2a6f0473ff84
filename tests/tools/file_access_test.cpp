// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// Whom a replaced file lets in afterwards: exactly those it let in before, whoever runs
// hullblock.
#include "tests/support/block_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/named_case.h"
#include "tests/tools/hullblock_run.h"
#include "tools/hullblock/file_replace.h"
#include "tools/hullblock/source_tables.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <set>
#include <string>
#include <tuple>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using support::PrintTo;

namespace fs = std::filesystem;

// The access list as getfacl prints it, numeric, without its comment lines.
std::string aclOf(const fs::path& path) {
    FILE* pipe = ::popen(("getfacl -cpn " + shellWord(path) + " 2>&1").c_str(), "r");
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    EXPECT_EQ(::pclose(pipe), 0) << out;
    return out;
}

// Whether the file system under folder keeps access lists (tmpfs may not).
bool keepsAccessLists(const fs::path& folder) {
    return std::system(("setfacl -m u::rwx " + shellWord(folder) + " 2>/dev/null").c_str()) == 0;
}

#define SKIP_WITHOUT_ACCESS_LISTS(dir)                                                             \
    do {                                                                                           \
        if (!keepsAccessLists((dir).path()))                                                       \
            GTEST_SKIP() << "the file system of " << (dir).path() << " keeps no access lists";     \
    } while (false)

void setAcl(const fs::path& path, const std::string& entries) {
    ASSERT_EQ(std::system(("setfacl " + entries + " " + shellWord(path)).c_str()), 0) << entries;
}

// A named entry for a user other than the caller and the owner.
constexpr const char* Other = "65533";

struct TAclCase {
    const char* Name;
    std::string Acl; // setfacl's arguments; the owning group is staff (50) for root
};

class AccessList : public testing::TestWithParam<std::tuple<TAclCase, TCaller>> {};

TEST_P(AccessList, IsKeptExactly) {
    const auto& [c, caller] = GetParam();
    TTempDir dir;
    PREPARE_FOR(caller, dir);
    SKIP_WITHOUT_ACCESS_LISTS(dir);
    const fs::path exe = dir / "exe";
    writeImage(exe);
    giveTo(caller, exe, 50);
    ASSERT_EQ(::chmod(exe.c_str(), 0640), 0);
    setAcl(exe, c.Acl);
    TBlockFixture::writeBytes(dir / "block", blockWith("A").fileBytes());
    const std::string before = aclOf(exe);
    const mode_t mode = statOf(exe).st_mode & 07777;

    const TRun r = hullblockAs(caller, {"attach", exe, dir / "block"});
    EXPECT_EQ(r.Status, 0) << r.Errors;
    EXPECT_EQ(readWholeFile(exe), Image + blockWith("A").fileBytes());
    EXPECT_EQ(aclOf(exe), before);
    EXPECT_EQ(statOf(exe).st_mode & 07777, mode);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, AccessList,
    testing::Combine(
        testing::Values(
            TAclCase{"NamedGrant", std::string("-m u:") + Other + ":rw-,m::rw- -m g::r--"},
            TAclCase{"NamedDenial", std::string("-m u:") + Other + ":---,o::r-- -m m::r--"},
            TAclCase{"MaskNarrowerThanTheGroup",
                     std::string("-m g::rw-,g:") + Other + ":rw- -m m::r--"},
            TAclCase{"NoList", "-b"}),
        testing::Values(TCaller::Root, TCaller::Plain)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).Name) +
               (std::get<1>(info.param) == TCaller::Root ? "AsRoot" : "AsPlainUser");
    });

// A new file in a folder with a default list is made as any new file there is: from the list,
// whatever the umask, not from its temporary's 0600.
TEST(DefaultAccessList, MakesANewFileAsAnyNewFileThere) {
    TTempDir dir;
    SKIP_WITHOUT_ACCESS_LISTS(dir);
    setAcl(dir.path(), std::string("-d -m u::rwx,u:") + Other + ":rw-,g::r-x,m::rwx,o::---");
    const int made = ::open((dir / "made").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666);
    ASSERT_GE(made, 0);
    ::close(made);
    const TRun r =
        hullblock({"build", Tables / "base_hulls.tsv", Tables / "series.tsv", dir / "out"});
    EXPECT_EQ(r.Status, 0) << r.Errors;
    EXPECT_EQ(aclOf(dir / "out"), aclOf(dir / "made"));
    EXPECT_EQ(statOf(dir / "out").st_mode & 07777, statOf(dir / "made").st_mode & 07777);
}

// A file that had no list gets none from its folder's default: the list would let in more than
// the file did.
TEST(DefaultAccessList, DoesNotReachAReplacedFileThatHadNone) {
    TTempDir dir;
    SKIP_WITHOUT_ACCESS_LISTS(dir);
    writeImage(dir / "exe");
    ASSERT_EQ(::chmod((dir / "exe").c_str(), 0640), 0);
    setAcl(dir.path(), std::string("-d -m u::rwx,u:") + Other + ":rwx,g::r-x,m::rwx,o::---");
    TBlockFixture::writeBytes(dir / "block", blockWith("A").fileBytes());
    const std::string before = aclOf(dir / "exe");
    const TRun r = hullblock({"attach", dir / "exe", dir / "block"});
    EXPECT_EQ(r.Status, 0) << r.Errors;
    EXPECT_EQ(aclOf(dir / "exe"), before);
    EXPECT_EQ(statOf(dir / "exe").st_mode & 07777, 0640u);
}

std::string attribute(const fs::path& path, const char* name) {
    char value[256];
    const ssize_t n = ::lgetxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string("(none: ") + std::strerror(errno) + ")"
                 : std::string(value, static_cast<std::size_t>(n));
}

// The user's own attributes stay with the file; a capability, which would let the new content
// do what only the old was granted, never does.
TEST(ExtendedAttributes, TheUsersAreKeptACapabilityNever) {
    TTempDir dir;
    writeImage(dir / "exe");
    if (::lsetxattr((dir / "exe").c_str(), "user.origin", "kept", 4, 0) != 0)
        GTEST_SKIP() << "the file system keeps no user attributes: " << std::strerror(errno);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(std::system(("setcap cap_net_raw+ep " + shellWord(dir / "exe")).c_str()), 0);
    }
    TBlockFixture::writeBytes(dir / "block", blockWith("A").fileBytes());

    const TRun r = hullblock({"attach", dir / "exe", dir / "block"});
    EXPECT_EQ(r.Status, 0) << r.Errors;
    EXPECT_EQ(attribute(dir / "exe", "user.origin"), "kept");
    EXPECT_EQ(attribute(dir / "exe", "security.capability"),
              std::string("(none: ") + std::strerror(ENODATA) + ")");
    EXPECT_EQ(readWholeFile(dir / "exe"), Image + blockWith("A").fileBytes());
}

// On a file system that sets no mode (FAT), a file whose mode the temporary has already is
// replaced, and one whose mode cannot be given is refused, not left with the wrong one.
TEST(ModeThatCannotBeSet, IsNeededOnlyWhereItDiffers) {
    TTempDir dir;
    TBlockFixture::writeBytes(dir / "block", blockWith("A").fileBytes());
    const std::string preload = std::string("LD_PRELOAD=") + NO_FCHMOD_PATH +
                                " ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0 ";
    for (const mode_t mode : {mode_t{0600}, mode_t{0644}}) {
        SCOPED_TRACE(mode);
        writeImage(dir / "exe");
        ASSERT_EQ(::chmod((dir / "exe").c_str(), mode), 0);
        const std::string command = preload + shellWord(Tool) + " attach " +
                                    shellWord(dir / "exe") + " " + shellWord(dir / "block");
        FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
        std::string errors;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            errors += buffer;
        const int status = ::pclose(pipe);
        EXPECT_EQ(statOf(dir / "exe").st_mode & 07777, mode);
        if (mode == 0600) { // the temporary's own
            EXPECT_EQ(status, 0) << errors;
            EXPECT_EQ(readWholeFile(dir / "exe"), Image + blockWith("A").fileBytes());
        } else {
            EXPECT_NE(status, 0);
            EXPECT_NE(errors.find("cannot take the mode of " + (dir / "exe").string() +
                                  ": Operation not permitted"),
                      std::string::npos)
                << errors;
            EXPECT_EQ(readWholeFile(dir / "exe"), Image);
        }
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"block", "exe"}));
    }
}

// In a sticky folder that everyone may write, a file of neither the caller nor the folder's
// owner is left alone: its owner could rewrite what this run wrote.
struct TSharedCase {
    const char* Name;
    TCaller Caller;
    mode_t FolderMode;
    uid_t FolderOwner;
    uid_t FileOwner;
    bool Replaced;
};

class FileInASharedFolder : public testing::TestWithParam<TSharedCase> {};

TEST_P(FileInASharedFolder, IsReplacedOnlyForItsOwnerOrTheFolders) {
    const TSharedCase& c = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the folder and the file other owners";
    TTempDir dir;
    PREPARE_FOR(c.Caller, dir);
    const fs::path shared = dir / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chown(shared.c_str(), c.FolderOwner, c.FolderOwner), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.FolderMode), 0);
    writeImage(shared / "exe");
    ASSERT_EQ(::chown((shared / "exe").c_str(), c.FileOwner, c.FileOwner), 0);
    ASSERT_EQ(::chmod((shared / "exe").c_str(), 0666), 0);
    TBlockFixture::writeBytes(dir / "block", blockWith("A").fileBytes());

    const TRun r = hullblockAs(c.Caller, {"attach", shared / "exe", dir / "block"});
    if (c.Replaced) {
        EXPECT_EQ(r.Status, 0) << r.Errors;
        EXPECT_EQ(readWholeFile(shared / "exe"), Image + blockWith("A").fileBytes());
    } else {
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Errors, "hullblock: " + (shared / "exe").string() + ": belongs to user " +
                                std::to_string(c.FileOwner) +
                                " in a sticky folder that everyone may write, which belongs to "
                                "user " +
                                std::to_string(c.FolderOwner) +
                                ": its owner could rewrite what this run writes (the system "
                                "opens no such file for another user either): left alone\n");
        EXPECT_EQ(readWholeFile(shared / "exe"), Image);
    }
    EXPECT_EQ(statOf(shared / "exe").st_uid, c.FileOwner);
    EXPECT_EQ(namesIn(shared), std::set<std::string>{"exe"});
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FileInASharedFolder,
    testing::Values(
        TSharedCase{"AnotherUsersAsRoot", TCaller::Root, 01777, 0, 65534, false},
        TSharedCase{"AnotherUsersAsAPlainUser", TCaller::Plain, 01777, 0, 65533, false},
        TSharedCase{"TheFolderOwnersAsRoot", TCaller::Root, 01777, 65534, 65534, true},
        TSharedCase{"OwnAsAPlainUser", TCaller::Plain, 01777, 0, 65534, true},
        TSharedCase{"AnotherUsersWithoutTheStickyBit", TCaller::Root, 0777, 0, 65534, true},
        TSharedCase{"AnotherUsersWhereOthersMayNotWrite", TCaller::Root, 01775, 0, 65534, true}),
    support::CaseName);

// A folder's lock that another process keeps is waited for only so long, and the message says
// who keeps it; the target is untouched.
class HeldLock : public testing::TestWithParam<TCaller> {};

TEST_P(HeldLock, EndsTheWaitNamingItsHolder) {
    TTempDir dir;
    PREPARE_FOR(GetParam(), dir);
    writeImage(dir / "exe");
    giveTo(GetParam(), dir / "exe");
    TBlockFixture::writeBytes(dir / "block", blockWith("A").fileBytes());
    TFolderLocked lock(dir.path());
    const TRun r =
        hullblockAs(GetParam(), {"--lock-wait", "1", "attach", dir / "exe", dir / "block"});
    EXPECT_EQ(r.Status, 1);
    const std::string holder = "process " + std::to_string(::getpid()) + " (tool_tests)";
    EXPECT_EQ(r.Errors, "hullblock: " + dir.path().string() + ": waiting for " + holder +
                            " to let go of its lock\nhullblock: " + dir.path().string() +
                            ": locked by " + holder +
                            ", which did not let it go within 1 s: nothing written (--lock-wait "
                            "SECONDS waits longer)\n");
    EXPECT_EQ(readWholeFile(dir / "exe"), Image);
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"block", "exe"}));
}

INSTANTIATE_TEST_SUITE_P(Callers, HeldLock, testing::Values(TCaller::Root, TCaller::Plain),
                         [](const auto& info) {
                             return info.param == TCaller::Root ? "Root" : "PlainUser";
                         });

// A user swaps a folder of theirs in a shared folder with a link to the caller's folder, again
// and again, while the caller writes into it: no write ever lands in the caller's folder.
class SwappedFolder : public testing::TestWithParam<TCaller> {};

TEST_P(SwappedFolder, NeverLeadsAWriteOutOfIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the swapped folder and link another user (65533)";
    TTempDir dir;
    PREPARE_FOR(GetParam(), dir);
    const uid_t caller = uidOf(GetParam()), attacker = 65533;
    const fs::path shared = dir / "shared", own = dir / "own";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    fs::create_directory(own);
    TBlockFixture::writeBytes(own / "file", "the caller's own file");
    for (const fs::path& p : {own, own / "file"})
        ASSERT_EQ(::chown(p.c_str(), caller, caller), 0);
    fs::create_directory(shared / "folder");
    ASSERT_EQ(::chmod((shared / "folder").c_str(), 0777), 0);
    fs::create_symlink(own, shared / "link");
    for (const char* name : {"folder", "link"})
        ASSERT_EQ(::lchown((shared / name).c_str(), attacker, attacker), 0);

    // A process, not a thread: the caller's runs are forked, which a running thread forbids.
    const std::string folder = (shared / "folder").string(), link = (shared / "link").string();
    struct TSwapper {
        pid_t Pid = ::fork();
        ~TSwapper() {
            // Not -1 from a failed fork: kill() takes that for every process there is.
            if (Pid > 0) {
                ::kill(Pid, SIGKILL);
                ::waitpid(Pid, nullptr, 0);
            }
        }
    } swapper;
    if (swapper.Pid == 0)
        for (;;)
            ::renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
    ASSERT_GT(swapper.Pid, 0);
    const fs::path target = shared / "folder" / "file";
    const std::string counts = runInChild([&] {
        // Root's own groups dropped too, as setpriv --clear-groups drops them.
        if ((caller != 0 && ::setgroups(0, nullptr) != 0) || ::setgid(caller) != 0 ||
            ::setuid(caller) != 0)
            return std::string("cannot become the caller");
        int written = 0, refused = 0;
        for (int run = 0; run < 2000; ++run) {
            try {
                replaceFile(target, "written through the shared folder", stateOf(target));
                ++written;
            } catch (const TSourceError&) {
                ++refused;
            }
        }
        return std::to_string(written) + " written, " + std::to_string(refused) + " refused";
    });
    std::cout << counts << "\n";
    EXPECT_EQ(readWholeFile(own / "file"), "the caller's own file") << counts;
    EXPECT_EQ(namesIn(own), std::set<std::string>{"file"}) << counts;
    EXPECT_TRUE(counts.ends_with(" refused")) << counts;
}

INSTANTIATE_TEST_SUITE_P(Callers, SwappedFolder, testing::Values(TCaller::Root, TCaller::Plain),
                         [](const auto& info) {
                             return info.param == TCaller::Root ? "Root" : "PlainUser";
                         });

} // namespace
