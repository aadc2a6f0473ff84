#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Configures and builds into build/ (or the folder given) by the dev preset of CMakePresets.json;
# arguments after the folder go to the configure line.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --preset dev -B "$build" "${@:2}"
cmake --build "$build"
