// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstring>
#include <stdexcept>
#include <string>

// What hullblock refuses, in the words it prints: the file, where it applies the line, and
// what is wrong.
class TSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Refuses with "SUBJECT: WHAT", and the system's words for error when there is one.
[[noreturn]] inline void failOn(const std::string& subject, const std::string& what,
                                int error = 0) {
    std::string message = subject + ": " + what;
    if (error)
        message += std::string(": ") + std::strerror(error);
    throw TSourceError(message);
}
