#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Plants one fault by hand, to see whether the suite catches it: replaces the one place in FILE
# where the text FROM stands by TO, builds build/ and runs ctest (all of it, or the tests whose
# names match REGEX), then puts the file back whatever happened. A developer's tool, not a test.
# Usage: scripts/plant-fault.sh FILE FROM TO [REGEX]
# Exit status: 0 when a test failed (caught), 1 when every test passed, 2 when it could not plant
# or the planted source does not build.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 3 ] || { sed -n '5,10p' "$0" >&2; exit 2; }
file=$1 from=$2 to=$3 regex=${4:-}
[ -f "$file" ] || { echo "plant-fault: no file $file" >&2; exit 2; }
[ -d build ] || { echo "plant-fault: configure build/ first (scripts/build.sh)" >&2; exit 2; }

content=$(cat "$file"; printf x)
content=${content%x}
rest=${content#*"$from"}
if [ "$rest" = "$content" ]; then
    echo "plant-fault: \"$from\" is not in $file" >&2
    exit 2
fi
if [ "${rest#*"$from"}" != "$rest" ]; then
    echo "plant-fault: \"$from\" stands more than once in $file; give more of it" >&2
    exit 2
fi

kept=$(mktemp) log=$(mktemp)
# The original comes back with a new time, so that the next build compiles it again.
trap 'cat "$kept" >"$file"; rm -f "$kept" "$log"' EXIT
trap 'exit 130' INT TERM HUP
cat "$file" >"$kept"
printf '%s' "${content%%"$from"*}$to$rest" >"$file"
echo "plant-fault: $file: \"$from\" -> \"$to\""

if ! nice cmake --build build >"$log" 2>&1; then
    grep -m5 -E 'error' "$log" >&2 || tail -5 "$log" >&2
    echo "plant-fault: the planted source does not build" >&2
    exit 2
fi
args=(--test-dir build -j "${PLANT_FAULT_JOBS:-6}" -E 'OrcaWalk|DebianPackageOnACleanDebian')
[ -z "$regex" ] || args+=(-R "$regex")
if nice ctest "${args[@]}" --output-on-failure >"$log" 2>&1; then
    tail -3 "$log"
    echo "plant-fault: SLIPPED THROUGH: every test passed"
    exit 1
fi
grep -E '^\s*[0-9]+ - .*\((Failed|Subprocess|Timeout)' "$log" || true
echo "plant-fault: caught"
