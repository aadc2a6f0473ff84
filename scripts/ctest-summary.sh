#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# The counts of the last ctest run in BUILD_DIR, from the console output that scripts/test.sh keeps
# (BUILD_DIR/ctest.log) and ctest's own log: each skipped test with its reason (a script's
# "skipped: ..." line, or the message of GoogleTest's skip), then passed, failed and skipped
# apart on the last line. Fails when the output holds no count.
# Usage: scripts/ctest-summary.sh BUILD_DIR
set -euo pipefail
build=$1
skipped=()
total=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$build/ctest.log" | tail -1)
failed=$(sed -n 's/.*, \([0-9]*\) tests failed out of [0-9]*$/\1/p' "$build/ctest.log" | tail -1)
if [ -z "$total" ] || [ -z "$failed" ]; then
    echo "ctest ($build): no count of tests in its output" >&2
    exit 1
fi
mapfile -t skipped < <(sed -n 's/^\t *[0-9]* - \(.*\) (Skipped)$/\1/p' "$build/ctest.log")
awk -v names="$(printf '%s\n' "${skipped[@]}")" '
    BEGIN { n = split(names, list, "\n"); for (i = 1; i <= n; ++i) if (list[i] != "") want[list[i]] = 1 }
    /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); reason = ""; after = 0 }
    /^(.*: )?skipped: / { reason = $0; sub(/^(.*: )?skipped: /, "", reason) }
    after && reason == "" { reason = $0 }
    { after = ($0 ~ /: Skipped$/) }
    /^<end of output>$/ && (name in want) {
        printf "skipped: %s: %s\n", name, reason == "" ? "(it gave no reason)" : reason
        delete want[name]
    }' "$build/Testing/Temporary/LastTest.log"
echo "ctest: $((total - failed - ${#skipped[@]})) passed, $failed failed, ${#skipped[@]} skipped"
