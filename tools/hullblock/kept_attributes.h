// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

// What decides who may do what with a file, to be given to the file that replaces it: owner,
// mode, access list (ACL) and the user's extended attributes (user.*). Nothing else is carried:
// above all no file capability (security.capability), which granted the old content alone.
struct TKeptAttributes {
    bool KeepOwner = false;
    uid_t Uid = 0;
    gid_t Gid = 0;
    mode_t Mode = 0;
    std::vector<std::pair<std::string, std::string>> Extended; // name and value, the list last
};

// The attributes of the file name in folder, which st describes (a regular file); shown names
// it in messages.
TKeptAttributes attributesOf(int folder, const std::string& name, const struct stat& st,
                             const std::filesystem::path& shown);

// A new file's: 0666 less the umask, or, in a folder with a default access list, that list as
// the system gives it to a file made with 0666.
TKeptAttributes newFileAttributes(int folder, const std::filesystem::path& folderPath);

// Gives them to the file open on fd; target names the file replaced in messages, temporary
// the one written. Throws TSourceError where one cannot be kept.
void giveAttributes(int fd, const TKeptAttributes& kept, const std::filesystem::path& target,
                    const std::filesystem::path& temporary);
