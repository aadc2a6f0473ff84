#!/usr/bin/env bash
# Set-up, build, and the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
bash scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$(nproc)"
bash scripts/sanitize.sh build-asan
bash scripts/fuzz.sh 30
bash scripts/windows.sh
bash scripts/bench.sh --smoke
