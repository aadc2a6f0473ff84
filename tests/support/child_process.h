// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>
#include <string>

// Runs fn in a forked child and returns what it returned, so that a test can lower limits or
// drop privileges without touching the test process. POSIX only.
std::string runInChild(const std::function<std::string()>& fn);
