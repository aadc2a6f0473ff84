#!/usr/bin/env bash
# Set-up, build, and start the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The program alone: the tests and benchmarks are built by scripts/test.sh and scripts/bench.sh.
cmake -S . -B build -G Ninja
cmake --build build --target hullref
exec ./build/hullref
