// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <stdexcept>

// What hullblock refuses, in the words it prints: the file, where it applies the line, and
// what is wrong.
class TSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
