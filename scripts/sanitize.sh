#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Builds everything with AddressSanitizer, LeakSanitizer and UBSan into build-asan/ (or the
# folder given) and runs the whole test suite; any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-asan}"

cmake --preset sanitize -B "$build" "${@:2}"
cmake --build "$build"

# shellcheck source=scripts/sanitizer-env.sh
source scripts/sanitizer-env.sh
# The suite can afford the slower checks that the fuzz runs leave out.
ASAN_OPTIONS+=":check_initialization_order=1:detect_stack_use_after_return=1"
# The test preset leaves out the Orca walk (CMakePresets.json says why).
ctest --preset sanitize --test-dir "$build" -j "$(nproc)"
