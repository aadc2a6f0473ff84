#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# scripts/check-format.sh in a copy that holds no C++ file (a tarball it cannot list, say) fails
# instead of passing on nothing.
set -euo pipefail
scripts="$(cd "$(dirname "$0")/../.." && pwd)/scripts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$scripts/check-format.sh" "$scripts/source-files.sh" "$work/scripts/"
touch "$work/.gitignore"
if out=$(bash "$work/scripts/check-format.sh" 2>&1); then
    echo "FAIL: a copy without C++ files passed: $out" >&2
    exit 1
fi
[[ $out == *"nothing to check is a failure"* ]] || {
    echo "FAIL: it failed otherwise: $out" >&2
    exit 1
}
echo "check-format.sh fails on a copy with nothing to check"
