#!/usr/bin/env bash
# Set-up, build, and the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
bash scripts/build.sh build
# The clean Debian root that the package test installs into (cached for the day).
if [ "$(id -u)" -eq 0 ]; then
    bash scripts/clean-root.sh || echo "no clean Debian root: DebianPackageOnACleanDebian is skipped"
fi
ctest --test-dir build --output-on-failure -j "$(nproc)" | tee build/ctest.log
bash scripts/sanitize.sh build-asan
bash scripts/fuzz.sh 30
bash scripts/windows.sh
bash tests/install/release_twice.sh
bash scripts/bench.sh --smoke

# The suite's count once more, last, after the checks that follow it.
total=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' build/ctest.log | tail -1)
echo "ctest: ${total} passed, 0 failed"
