#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Set-up, build, and start the program: what building and starting it needs, nothing more.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build
# The program alone, without the tests and benchmarks (scripts/test.sh builds those in this
# folder too, and scripts/bench.sh in its own).
cmake -S . -B build -G Ninja -DHULLREF_BUILD_TESTS=OFF -DHULLREF_BUILD_BENCH=OFF
cmake --build build --target hullref
exec ./build/hullref
