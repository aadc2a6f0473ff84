// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// Preloaded into hullblock to stand for a file system that sets no mode (FAT): every fchmod is
// refused, as such a system refuses it.
#include <cerrno>

#include <sys/stat.h>

extern "C" int fchmod(int, mode_t) {
    errno = EPERM;
    return -1;
}
