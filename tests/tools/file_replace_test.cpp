// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// How hullblock replaces a file (tools/hullblock/file_replace.*): never half-written, never
// another user's, never through a link the system would not follow.
#include "tests/support/block_fixture.h"
#include "tests/support/named_case.h"
#include "tests/tools/hullblock_run.h"
#include "tools/hullblock/source_tables.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <random>
#include <set>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using support::PrintTo;

namespace fs = std::filesystem;

// The files that a command would replace, and how each case sets them up.
struct TTarget {
    const char* Name;
    std::function<void(const TTempDir&)> Prepare; // makes dir/exe (and what goes with it)
    std::vector<std::string> Options;
    bool Replaced;       // exe's content is the new one
    std::string Message; // when refused
    std::function<void(const TTempDir&)> Check = [](const TTempDir&) {};
};

class AttachTarget : public testing::TestWithParam<TTarget> {};

TEST_P(AttachTarget, IsReplacedOnlyAsItsOwnerWouldHaveIt) {
    const TTarget& t = GetParam();
    TTempDir dir;
    const TBlockFixture block = blockWith("A");
    TBlockFixture::writeBytes(dir / "block", block.fileBytes());
    t.Prepare(dir);
    const std::set<std::string> before = namesIn(dir.path());
    std::vector<std::string> arguments = t.Options;
    for (const std::string a : {"attach", "exe", "block"})
        arguments.push_back(a == "attach" ? a : (dir / a).string());
    const TRun r = hullblock(arguments);
    EXPECT_EQ(r.Status, t.Replaced ? 0 : 1) << r.Errors;
    EXPECT_NE(r.Errors.find(t.Message), std::string::npos) << r.Errors;
    EXPECT_EQ(readWholeFile(dir / "exe"), t.Replaced ? Image + block.fileBytes() : Image);
    EXPECT_EQ(namesIn(dir.path()), before) << "a file was left behind or lost";
    t.Check(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Files, AttachTarget,
    testing::Values(
        TTarget{"SymbolicLinkIsFollowed",
                [](const TTempDir& d) {
                    fs::create_directory(d / "real");
                    writeImage(d / "real" / "program");
                    fs::create_symlink("real/program", d / "exe");
                },
                {},
                true,
                "",
                [](const TTempDir& d) {
                    EXPECT_TRUE(fs::is_symlink(d / "exe"));
                    EXPECT_EQ(namesIn(d / "real"), std::set<std::string>{"program"});
                }},
        TTarget{"HardLinkIsNotSplit",
                [](const TTempDir& d) {
                    writeImage(d / "exe");
                    fs::create_hard_link(d / "exe", d / "other");
                },
                {},
                false,
                "has 2 hard links",
                [](const TTempDir& d) { EXPECT_EQ(readWholeFile(d / "other"), Image); }},
        TTarget{"HardLinkSplitWhenAsked",
                [](const TTempDir& d) {
                    writeImage(d / "exe");
                    fs::create_hard_link(d / "exe", d / "other");
                },
                {"--split-hard-links"},
                true,
                "",
                [](const TTempDir& d) {
                    EXPECT_EQ(readWholeFile(d / "other"), Image);
                    EXPECT_EQ(statOf(d / "other").st_nlink, 1u);
                }},
        TTarget{"ReadOnlyIsRefused",
                [](const TTempDir& d) {
                    writeImage(d / "exe");
                    ::chmod((d / "exe").c_str(), 0555);
                },
                {},
                false,
                "may not be written (mode 555)",
                [](const TTempDir& d) { EXPECT_EQ(statOf(d / "exe").st_mode & 07777, 0555u); }},
        TTarget{"ModeAndOwnerAreKept",
                [](const TTempDir& d) {
                    writeImage(d / "exe");
                    if (::geteuid() == 0) {
                        EXPECT_EQ(::chown((d / "exe").c_str(), 65534, 65534), 0);
                    }
                    ::chmod((d / "exe").c_str(), 04751);
                },
                {},
                true,
                "",
                [](const TTempDir& d) {
                    const struct stat st = statOf(d / "exe");
                    EXPECT_EQ(st.st_mode & 07777, 04751u);
                    if (::geteuid() == 0) {
                        EXPECT_EQ(st.st_uid, 65534u);
                        EXPECT_EQ(st.st_gid, 65534u);
                    }
                }},
        TTarget{
            "UnrelatedTmpFileIsLeftAlone",
            [](const TTempDir& d) {
                writeImage(d / "exe");
                TBlockFixture::writeBytes(d / "exe.tmp", "someone's notes");
            },
            {},
            true,
            "",
            [](const TTempDir& d) { EXPECT_EQ(readWholeFile(d / "exe.tmp"), "someone's notes"); }},
        TTarget{"PlantedTmpLinkIsNotFollowed",
                [](const TTempDir& d) {
                    writeImage(d / "exe");
                    TBlockFixture::writeBytes(d / "victim", "precious");
                    fs::create_symlink("victim", d / "exe.tmp");
                },
                {},
                true,
                "",
                [](const TTempDir& d) {
                    EXPECT_EQ(readWholeFile(d / "victim"), "precious");
                    EXPECT_TRUE(fs::is_symlink(d / "exe.tmp"));
                    EXPECT_FALSE(fs::is_symlink(d / "exe"));
                }}),
    support::CaseName);

// In a folder that others may write too, another user's file is never taken over: neither
// one they may not write nor one they may write but whose owner a replacement would change.
TEST(FileReplace, AnotherUsersFileIsNeitherReplacedNorTakenOver) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run hullblock as another user";
    TTempDir dir;
    ::chmod(dir.path().c_str(), 01777 & ~01000); // shared, without the sticky bit
    TBlockFixture::writeBytes(dir / "block", blockWith("A").fileBytes());
    for (const mode_t mode : {mode_t{0644}, mode_t{0666}}) {
        SCOPED_TRACE(mode);
        writeImage(dir / "exe");
        ::chmod((dir / "exe").c_str(), mode);
        const int status = TChild({"attach", dir / "exe", dir / "block"}, 65534).wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(readWholeFile(dir / "exe"), Image);
        EXPECT_EQ(statOf(dir / "exe").st_uid, 0u);
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"block", "exe"}));
    }
}

// A symbolic link is followed where the system would follow it for this user: not another
// user's link in a sticky folder that everyone may write, unless the folder is that user's.
struct TLinkCase {
    const char* Name;
    mode_t FolderMode;
    uid_t FolderOwner;
    uid_t LinkOwner;
    bool Followed;
    bool LinkIsAFolder = false; // the link stands for a folder on the way, not for the file
    bool Attach = false;        // attach to the file it leads to, instead of a build
    TCaller Caller = TCaller::Root;
};

class LinkInASharedFolder : public testing::TestWithParam<TLinkCase> {};

TEST_P(LinkInASharedFolder, IsFollowedOnlyWhereTheSystemWouldFollowIt) {
    const TLinkCase& c = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link another user as its owner";
    TTempDir dir;
    PREPARE_FOR(c.Caller, dir);
    fs::create_directory(dir / "shared");
    ASSERT_EQ(::chown((dir / "shared").c_str(), c.FolderOwner, c.FolderOwner), 0);
    ASSERT_EQ(::chmod((dir / "shared").c_str(), c.FolderMode), 0);
    fs::create_directory(dir / "real");
    const std::string precious = c.Attach ? Image : std::string("root's precious file");
    TBlockFixture::writeBytes(dir / "real" / "file", precious);
    giveTo(c.Caller, dir / "real");
    giveTo(c.Caller, dir / "real" / "file");
    const fs::path link = dir / "shared" / (c.LinkIsAFolder ? "folder" : "file");
    fs::create_symlink(c.LinkIsAFolder ? dir / "real" : dir / "real" / "file", link);
    ASSERT_EQ(::lchown(link.c_str(), c.LinkOwner, c.LinkOwner), 0);
    const fs::path target = c.LinkIsAFolder ? link / "file" : link;

    TBlockFixture::writeBytes(dir / "block", blockWith("A").fileBytes());
    const TRun r = c.Attach ? hullblockAs(c.Caller, {"attach", target, dir / "block"})
                            : hullblockAs(c.Caller, {"build", Tables / "base_hulls.tsv",
                                                     Tables / "series.tsv", target});
    if (c.Followed) {
        EXPECT_EQ(r.Status, 0) << r.Errors;
        EXPECT_NE(readWholeFile(dir / "real" / "file"), precious);
    } else {
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Errors, "hullblock: " + link.string() + ": a symbolic link of user " +
                                std::to_string(c.LinkOwner) +
                                " in a sticky folder that everyone may write, which belongs to "
                                "user " +
                                std::to_string(c.FolderOwner) +
                                ": not followed, since its owner could lead this write to any "
                                "file (the system follows no such link either): refused\n");
        EXPECT_EQ(readWholeFile(dir / "real" / "file"), precious);
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(namesIn(dir / "real"), std::set<std::string>{"file"});
    EXPECT_EQ(namesIn(dir / "shared"), std::set<std::string>{link.filename().string()});
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkInASharedFolder,
    testing::Values(
        TLinkCase{"AnotherUsersLinkInAStickySharedFolder", 01777, 0, 65534, false},
        TLinkCase{"AnotherUsersLinkToAnExecutable", 01777, 0, 65534, false, false, true},
        TLinkCase{"AnotherUsersLinkToAFolderOnTheWay", 01777, 0, 65534, false, true},
        TLinkCase{"OwnLinkInAStickySharedFolder", 01777, 0, 0, true},
        TLinkCase{"TheFolderOwnersLink", 01777, 65534, 65534, true},
        TLinkCase{"AnotherUsersLinkInASharedFolderWithoutStickyBit", 0777, 0, 65534, true},
        TLinkCase{"AnotherUsersLinkInAStickyFolderOthersMayNotWrite", 01775, 0, 65534, true},
        // As a plain user (65534), where its own links, the folder owner's and others' differ.
        TLinkCase{"PlainUserFollowsNotAnotherUsersLink", 01777, 0, 65533, false, false, false,
                  TCaller::Plain},
        TLinkCase{"PlainUserFollowsNotAnotherUsersFolderLink", 01777, 0, 65533, false, true, false,
                  TCaller::Plain},
        TLinkCase{"PlainUserFollowsNotRootsLinkInAnotherUsersFolder", 01777, 65533, 0, false, false,
                  false, TCaller::Plain},
        TLinkCase{"PlainUserFollowsItsOwnLink", 01777, 0, 65534, true, false, false,
                  TCaller::Plain},
        TLinkCase{"PlainUserFollowsTheFolderOwnersLink", 01777, 65533, 65533, true, false, true,
                  TCaller::Plain},
        TLinkCase{"PlainUserFollowsRootsLinkInRootsFolder", 01777, 0, 0, true, true, false,
                  TCaller::Plain}),
    support::CaseName);

// A temporary has a name only for the moment before it is renamed into place; one that a run
// killed in that moment left is removed by the next run into the same file, and nothing else.
TEST(FileReplace, ARunRemovesTheTemporaryAKilledRunLeftAndNothingElse) {
    TTempDir dir;
    TBlockFixture::writeBytes(dir / "block", blockWith("A").fileBytes());
    writeImage(dir / "exe");
    TBlockFixture::writeBytes(dir / ".exe.hullblock.Ab12Cd", "left by a killed run");
    const std::set<std::string> kept = {".exe.hullblock.Ab12C",
                                        ".exe.hullblock.Ab12Cd.txt",
                                        ".exe.backup",
                                        ".exe.Ab12Cd",
                                        ".other.hullblock.Ab12Cd",
                                        ".exe.hullblock.Zz99Zz",
                                        ".exe.hullblock.Hh11Hh",
                                        "hard"};
    for (const auto& name : kept)
        if (name != ".exe.hullblock.Zz99Zz" && name != "hard")
            TBlockFixture::writeBytes(dir / name, "someone's");
    fs::create_symlink("exe", dir / ".exe.hullblock.Zz99Zz"); // not a regular file
    fs::create_hard_link(dir / ".exe.hullblock.Hh11Hh", dir / "hard");
    std::set<std::string> expected = kept;
    if (::geteuid() == 0) {
        TBlockFixture::writeBytes(dir / ".exe.hullblock.Ot44Er", "another user's");
        ASSERT_EQ(::chown((dir / ".exe.hullblock.Ot44Er").c_str(), 65534, 65534), 0);
        expected.insert(".exe.hullblock.Ot44Er");
    }
    expected.insert({"block", "exe"});

    const TRun r = hullblock({"attach", dir / "exe", dir / "block"});
    EXPECT_EQ(r.Status, 0) << r.Errors;
    EXPECT_TRUE(r.Errors.starts_with("hullblock: removed " +
                                     (dir / ".exe.hullblock.Ab12Cd").string() +
                                     ", the temporary that a run killed before it finished "
                                     "left\nhullblock: warning: "))
        << r.Errors;
    EXPECT_EQ(namesIn(dir.path()), expected);
    EXPECT_EQ(readWholeFile(dir / "exe"), Image + blockWith("A").fileBytes());
}

// SIGKILL at any moment of an attach: the executable is always the whole old or the whole new
// file, and at most a temporary of the pattern above is left, which the next run removes.
TEST(FileReplace, AKilledAttachLeavesTheTargetWholeAndNothingTheNextRunKeeps) {
    TTempDir dir;
    const std::string image = Image + std::string(8 << 20, 'x');
    const std::string blocks[] = {blockWith("A").fileBytes(), blockWith("B").fileBytes()};
    TBlockFixture::writeBytes(dir / "a", blocks[0]);
    TBlockFixture::writeBytes(dir / "b", blocks[1]);
    TBlockFixture::writeBytes(dir / "exe", image + blocks[0]);
    const std::set<std::string> files = {"a", "b", "exe"};

    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(TChild({"attach", dir / "exe", dir / "b"}).wait(), 0);
    const auto whole = std::chrono::steady_clock::now() - started;
    std::mt19937 random(20);
    std::set<std::string> leftBehind;
    const int kills = 40;
    for (int i = 0; i < kills; ++i) {
        const TChild child({"attach", dir / "exe", dir / (i % 2 ? "b" : "a")});
        std::this_thread::sleep_for(whole * std::uniform_real_distribution<>(0, 1.2)(random));
        child.signal(SIGKILL);
        child.wait();
        const std::string now = readWholeFile(dir / "exe");
        EXPECT_TRUE(now == image + blocks[0] || now == image + blocks[1]) << "kill " << i;
        std::set<std::string> extra;
        for (const auto& name : namesIn(dir.path()))
            if (!files.count(name))
                extra.insert(name);
        // Each run removes what the one before it left before it names its own.
        EXPECT_LE(extra.size(), 1u) << "kill " << i;
        for (const auto& name : extra) {
            EXPECT_TRUE(name.starts_with(".exe.hullblock.") && name.size() == 21)
                << "kill " << i << " left " << name;
            leftBehind.insert(name);
        }
    }
    std::cout << leftBehind.size() << " of " << kills << " kills left a temporary\n";
    ASSERT_EQ(TChild({"attach", dir / "exe", dir / "a"}).wait(), 0);
    EXPECT_EQ(namesIn(dir.path()), files);
}

// A name that nearly fills the limit still leaves room for its temporary's.
class LongName : public testing::TestWithParam<std::string> {};

TEST_P(LongName, CanBeCreatedAndReplaced) {
    TTempDir dir;
    const fs::path out = dir / GetParam();
    for (int run = 0; run < 2; ++run) {
        const TRun r = hullblock({"build", Tables / "base_hulls.tsv", Tables / "series.tsv", out});
        EXPECT_EQ(r.Status, 0) << "run " << run << ": " << r.Errors;
    }
    EXPECT_EQ(decodeHullBlock(readWholeFile(out)).Series.size(), 89u);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{GetParam()});
}

std::string repeated(const std::string& unit, std::size_t times) {
    std::string s;
    for (std::size_t i = 0; i < times; ++i)
        s += unit;
    return s;
}

INSTANTIATE_TEST_SUITE_P(Names, LongName,
                         testing::Values(std::string(248, 'n'), std::string(255, 'n'),
                                         repeated("я", 127), repeated("я", 120) + ".block"),
                         [](const auto& info) {
                             return "Bytes" + std::to_string(info.param.size()) +
                                    (info.param[0] == 'n' ? "" : "Cyrillic");
                         });

// A new output is made as any new file is, 0666 less the umask, not with its temporary's 0600.
class NewFileMode : public testing::TestWithParam<mode_t> {};

TEST_P(NewFileMode, IsWhatTheUmaskLeaves) {
    TTempDir dir;
    char mask[8];
    std::snprintf(mask, sizeof mask, "%03o", static_cast<unsigned>(GetParam()));
    const std::string command = std::string("umask ") + mask + "; exec " + shellWord(Tool) +
                                " build " + shellWord(Tables / "base_hulls.tsv") + " " +
                                shellWord(Tables / "series.tsv") + " " + shellWord(dir / "out");
    ASSERT_EQ(std::system(("sh -c " + shellWord(command)).c_str()), 0);
    EXPECT_EQ(statOf(dir / "out").st_mode & 07777, 0666 & ~GetParam());
}

INSTANTIATE_TEST_SUITE_P(Umasks, NewFileMode, testing::Values(0, 022, 027, 077),
                         [](const auto& info) {
                             char name[16];
                             std::snprintf(name, sizeof name, "Umask%03o",
                                           static_cast<unsigned>(info.param));
                             return std::string(name);
                         });

// What a target that is no file is, in true words, and nothing is left beside it.
TEST(FileReplace, ATargetThatIsNoFileIsNamedForWhatItIs) {
    TTempDir dir;
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const std::string folder = (dir / "folder").string(), fifo = (dir / "fifo").string();
    struct TCase {
        std::string Target;
        std::string Message;
    };
    // hullblock's standard output is /dev/null here.
    for (const TCase& c : std::initializer_list<TCase>{
             {folder + "/", folder + "/: names a folder, not a file"},
             {folder, folder + ": is a folder, not a regular file: left alone"},
             {fifo, fifo + ": is a pipe, not a regular file: left alone"},
             {"/dev/stdout",
              "/dev/stdout: leads to a device, not a regular file: hullblock replaces files "
              "only"}}) {
        const TRun r =
            hullblock({"build", Tables / "base_hulls.tsv", Tables / "series.tsv", c.Target});
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Errors, "hullblock: " + c.Message + "\n");
        EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"folder", "fifo"}));
        EXPECT_TRUE(namesIn(dir / "folder").empty());
    }
}

// Ended by a signal while it waits for its turn: nothing is left, the target stays.
class Interrupted : public testing::TestWithParam<int> {};

TEST_P(Interrupted, RunLeavesNoTemporaryAndTheTargetWhole) {
    TTempDir dir;
    TBlockFixture::writeBytes(dir / "block", blockWith("A").fileBytes());
    writeImage(dir / "exe");
    TFolderLocked lock(dir.path());
    const TChild child({"attach", dir / "exe", dir / "block"});
    ASSERT_TRUE(waitUntilLocked({&child}));
    child.signal(GetParam());
    const int status = child.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << status;
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"block", "exe"}));
    EXPECT_EQ(readWholeFile(dir / "exe"), Image);
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return "Signal" + std::to_string(info.param); });

TEST(FileReplace, ARunOverItsFileSizeLimitLeavesNoTemporary) {
    TTempDir dir;
    const std::string command = "ulimit -f 4; exec " + shellWord(Tool) + " build " +
                                shellWord(Tables / "base_hulls.tsv") + " " +
                                shellWord(Tables / "series.tsv") + " " + shellWord(dir / "out");
    const int status = std::system(("sh -c " + shellWord(command) + " 2>/dev/null").c_str());
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

// Two builds into one target at once: the one that takes its turn second finds the target
// replaced since it began and says so, so that exactly one reports success and its block is the one
// kept.
TEST(FileReplace, ConcurrentBuildsNeverBothClaimTheTarget) {
    TTempDir dir;
    TBlockFixture::writeBytes(dir / "series2.tsv",
                              shippedSeries() + "Лишняя" + Numbers + "Текст.\n");
    TFolderLocked lock(dir.path());
    const TChild first({"build", Tables / "base_hulls.tsv", Tables / "series.tsv", dir / "out"});
    const TChild second({"build", Tables / "base_hulls.tsv", dir / "series2.tsv", dir / "out"});
    ASSERT_TRUE(waitUntilLocked({&first, &second}));
    lock.release();
    const int a = first.wait(), b = second.wait();
    ASSERT_TRUE(WIFEXITED(a) && WIFEXITED(b));
    EXPECT_EQ((WEXITSTATUS(a) == 0) + (WEXITSTATUS(b) == 0), 1) << "exactly one succeeds";
    const auto content = decodeHullBlock(readWholeFile(dir / "out"));
    EXPECT_EQ(content.Series.size(), WEXITSTATUS(a) == 0 ? 89u : 90u);
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"out", "series2.tsv"}));
}

} // namespace
