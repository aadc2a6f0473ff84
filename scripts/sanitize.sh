#!/usr/bin/env bash
# Builds everything with AddressSanitizer, LeakSanitizer and UBSan into build-asan/ (or the
# folder given) and runs the whole test suite; any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
build="${1:-build-asan}"

cmake -S . -B "$build" -G Ninja \
    -DCMAKE_PROJECT_INCLUDE="$root/cmake/Sanitizers.cmake" \
    -DHULLREF_SANITIZE=ON -DHULLREF_BUILD_BENCH=OFF "${@:2}"
cmake --build "$build"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:print_stacktrace=1:check_initialization_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
