// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <chrono>
#include <filesystem>

// Held from the start of a replacement to its end, so that two runs into one folder take their
// turns, the second sees what the first did, and a temporary of ours that has a name while the
// lock is had is one that a killed run left. Anyone who may read the folder may hold it, so the
// wait has a bound.
class TFolderLock {
public:
    // Locks the folder open on folder until that descriptor is closed, or throws TSourceError
    // naming folderPath once wait has passed; says on the standard error whom it waits for.
    TFolderLock(int folder, const std::filesystem::path& folderPath,
                std::chrono::milliseconds wait);
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

private:
    bool waitFor(std::chrono::milliseconds wait, const std::filesystem::path& folderPath);

    int m_fd;
};
