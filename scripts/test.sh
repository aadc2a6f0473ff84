#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Set-up, build, and the whole test suite. In a git checkout the format check, the build and
# ctest run once more from a copy of the commit (git archive), with git hidden, as from a source
# tarball on a machine without git.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh test

# ctest in the build folder given, then its counts (scripts/ctest-summary.sh).
run_ctest() {
    local build=$1 status=0
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)" | tee "$build/ctest.log" ||
        status=$?
    bash scripts/ctest-summary.sh "$build" >"$build/ctest-summary.txt"
    cat "$build/ctest-summary.txt"
    return "$status"
}

bash scripts/check-format.sh
bash scripts/build.sh build -DHULLREF_BUILD_TESTS=ON -DHULLREF_BUILD_BENCH=ON
# The clean Debian root that the package test installs into (cached for the day).
if [ "$(id -u)" -eq 0 ]; then
    bash scripts/clean-root.sh || echo "no clean Debian root: DebianPackageOnACleanDebian is skipped"
fi
run_ctest build

if command -v git >/dev/null && [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
    echo "== from a copy of the commit, without git"
    copy="$root/build-tarball"
    rm -rf "$copy"
    mkdir -p "$copy/src" "$copy/bin"
    git archive --format=tar HEAD | tar -x -C "$copy/src"
    # Every command of PATH but git.
    IFS=: read -ra path <<<"$PATH"
    for dir in "${path[@]}"; do
        for tool in "$dir"/*; do
            name=${tool##*/}
            [ "$name" = git ] || [ ! -x "$tool" ] || [ -e "$copy/bin/$name" ] ||
                ln -s "$tool" "$copy/bin/$name"
        done
    done
    (
        cd "$copy/src"
        export PATH="$copy/bin"
        if command -v git >/dev/null; then
            echo "test.sh: git is still on PATH for the copy" >&2
            exit 1
        fi
        bash scripts/check-format.sh
        # The Orca walk runs once, in the build's suite above: what it tests is the same here.
        bash scripts/build.sh build -DHULLREF_BUILD_BENCH=OFF -DHULLREF_ORCA_WALK=OFF
        run_ctest build
    )
    tarball=$(tail -n1 "$copy/src/build/ctest-summary.txt")
    tarball=${tarball#ctest: }
else
    tarball="skipped: no git checkout here (or no git) to take a copy from"
fi

bash scripts/sanitize.sh build-asan
bash scripts/fuzz.sh 30
bash scripts/windows.sh
bash tests/install/release_twice.sh
bash scripts/bench.sh --smoke

# The suite's counts once more, last, after the checks that follow them.
echo "ctest from the copy of the commit, without git: $tarball"
cat build/ctest-summary.txt
