// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "tests/support/block_fixture.h"

#include <stdexcept>
#include <stdlib.h>

#ifdef _WIN32
#include <random>

// No mkdtemp on Windows: creating a folder fails when the name is taken, so trying random
// names until one is created is just as safe.
std::filesystem::path TTempDir::mkdtempPath(std::string& pattern) {
    const std::string stem = pattern.substr(0, pattern.size() - 6);
    const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = stem;
        for (int i = 0; i < 6; ++i)
            name += letters[random() % (sizeof letters - 1)];
        std::error_code ec;
        if (std::filesystem::create_directory(name, ec))
            return name;
    }
    throw std::runtime_error("no temporary folder could be created");
}
#else
std::filesystem::path TTempDir::mkdtempPath(std::string& pattern) {
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}
#endif
