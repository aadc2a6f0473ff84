// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include "tools/hullblock/source_error.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <sys/types.h>

// Where a path leads once its symbolic links are followed: the file there, or for a name not
// there yet its folder and the name, so that two spellings of one file compare equal.
struct TFileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;         // the file's, or its folder's when it does not exist
    std::string MissingName; // empty when the file exists
    bool operator==(const TFileIdentity&) const = default;
};
TFileIdentity identityOf(const std::filesystem::path& path);

// The file a path names as it was when a run began, to tell whether someone else replaced or
// changed it before this run replaces it.
struct TFileState {
    bool Exists = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    struct timespec Modified {};
    bool operator==(const TFileState& o) const;
};
TFileState stateOf(const std::filesystem::path& path);

struct TReplaceOptions {
    bool SplitHardLinks = false; // replace one name of a file that has others
    // How long to wait for the folder's lock, which anyone who may read the folder can hold.
    std::chrono::milliseconds LockWait = std::chrono::seconds(10);
    // Runs on the written temporary, given its descriptor (open for reading and writing, since
    // it may have no name yet), before it replaces anything; throws to refuse it.
    std::function<void(int temporary)> Check;
};

// What a replacement holds: the first PrefixLength bytes of the file open on PrefixFrom (its
// holes kept), when there is one, then Bytes.
struct TContent {
    int PrefixFrom = -1;
    off_t PrefixLength = 0;
    std::string_view Bytes;
};

// Replaces the file that path names (through its symbolic links, none of which it follows
// where the system would not) with bytes, or creates it: written to a temporary beside it and
// renamed over it, so it is never half-written. Keeps owner, mode, access list and the user's
// attributes (kept_attributes.h), and refuses a file the user may not write, another user's in a
// sticky shared folder, one of several hard links unless asked, and a file that no longer is
// what `before` saw; waits for the folder's lock at most options.LockWait. The temporary has
// no name until just before the rename; a named one is removed on every failure and when
// SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGXFSZ ends the run, and one that a killed run left is
// removed (and named) by the next run into the same file. Throws TSourceError.
void replaceFile(const std::filesystem::path& path, std::string_view bytes,
                 const TFileState& before, const TReplaceOptions& options = {});
void replaceFile(const std::filesystem::path& path, const TContent& content,
                 const TFileState& before, const TReplaceOptions& options = {});

// Throws what replaceFile would refuse the file for as it is now (before the write), so that
// a command that replaces two files refuses before it replaces either.
void checkReplaceable(const std::filesystem::path& path, const TFileState& before,
                      const TReplaceOptions& options = {});
