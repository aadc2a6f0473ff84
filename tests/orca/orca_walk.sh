#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Runs the Orca walk (orca_walk.py) with the Python that Orca itself runs on, whose bindings the
# walk shares. Exit code 77 tells ctest that the walk was skipped.
# Usage: orca_walk.sh PROGRAM [--record]
set -euo pipefail
orca=$(command -v orca) || {
    echo "skipped: orca is not installed"
    exit 77
}
python=$(sed -n '1s/^#! *//p' "$orca")
[ -x "${python%% *}" ] || {
    echo "skipped: Orca's Python (${python:-none}) is missing"
    exit 77
}
# shellcheck disable=SC2086 # the interpreter line may carry an argument
exec $python "$(dirname "$0")/orca_walk.py" "$@"
