# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The sanitizers' run-time settings, sourced by sanitize.sh and fuzz.sh from the project's root:
# the first finding stops the program with its stack; tests/sanitizer/lsan.supp names the leaks
# of system libraries that are suppressed.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:print_stacktrace=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
