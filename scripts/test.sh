#!/usr/bin/env bash
# Set-up, build, and the whole test suite. In a git checkout the format check, the build and
# ctest run once more from a copy of the commit (git archive), with git hidden, as from a source
# tarball on a machine without git.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh test

# ctest in the build folder given, then its counts: passed, failed and skipped apart, each skip
# with its reason (a script's "skipped: ..." line, or the message of GoogleTest's skip).
run_ctest() {
    local build=$1 status=0
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)" | tee "$build/ctest.log" ||
        status=$?
    summarize "$build" >"$build/ctest-summary.txt"
    cat "$build/ctest-summary.txt"
    return "$status"
}
summarize() {
    local build=$1 total failed skipped=()
    total=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$build/ctest.log" | tail -1)
    failed=$(sed -n 's/.*, \([0-9]*\) tests failed out of [0-9]*$/\1/p' "$build/ctest.log" | tail -1)
    if [ -z "$total" ] || [ -z "$failed" ]; then
        echo "ctest ($build): no count of tests in its output" >&2
        return 1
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
        bash scripts/build.sh build -DHULLREF_BUILD_BENCH=OFF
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
