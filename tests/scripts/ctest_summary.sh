#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# scripts/ctest-summary.sh on what ctest itself writes: a scratch project with a test that passes,
# one that fails, a script that skips (exit 77) and a GoogleTest skip. A skip counts as neither
# passed nor failed and shows its reason; output without a count fails.
set -euo pipefail
summary="$(cd "$(dirname "$0")/../.." && pwd)/scripts/ctest-summary.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cat >"$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(scratch NONE)
enable_testing()
add_test(NAME Passes COMMAND sh -c "echo fine")
add_test(NAME Fails COMMAND sh -c "exit 3")
add_test(NAME ScriptSkips COMMAND sh -c "echo before; echo 'skipped: no frobnicator here'; exit 77")
set_tests_properties(ScriptSkips PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME GoogleTestSkips COMMAND sh -c
    "echo '[ RUN      ] A.B'; echo 'a.cpp:3: Skipped'; echo 'needs root'; echo '[  SKIPPED ] A.B (0 ms)'")
set_tests_properties(GoogleTestSkips PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
CMAKE
cmake -S "$work" -B "$work/build" >/dev/null
ctest --test-dir "$work/build" >"$work/build/ctest.log" 2>&1 || true
bash "$summary" "$work/build" >"$work/out" || fail "the summary failed: $(cat "$work/out")"
expected="skipped: ScriptSkips: no frobnicator here
skipped: GoogleTestSkips: needs root
ctest: 1 passed, 1 failed, 2 skipped"
[ "$(cat "$work/out")" = "$expected" ] || fail "the summary reads:"$'\n'"$(cat "$work/out")"

echo "No tests were found!!!" >"$work/build/ctest.log"
if bash "$summary" "$work/build" >/dev/null 2>&1; then
    fail "output without a count passed"
fi
echo "ctest-summary.sh counts and explains skips"
