#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Builds everything with AddressSanitizer, LeakSanitizer and UBSan into build-asan/ (or the
# folder given) and runs the whole test suite; any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-asan}"

cmake -S . -B "$build" -G Ninja \
    -DHULLREF_SANITIZE=ON -DHULLREF_BUILD_BENCH=OFF "${@:2}"
cmake --build "$build"

# shellcheck source=scripts/sanitizer-env.sh
source scripts/sanitizer-env.sh
# The suite can afford the slower checks that the fuzz runs leave out.
ASAN_OPTIONS+=":check_initialization_order=1:detect_stack_use_after_return=1"
# The Orca walk tests what a screen reader hears, which the plain build's run holds already; among
# the sanitized suites on every core, Orca itself at times does not come up, so it is left out here.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -E '^OrcaWalk$'
