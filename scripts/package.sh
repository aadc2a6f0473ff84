#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Builds the Debian package into build-pkg/ (or the folder given): hullref_1.0.0_amd64.deb.
# Arguments after the folder go to the configure line.
# Compiled as the tests build it, plus Debian's hardening flags; stripped, with the catalogue
# attached again after stripping.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-pkg}"
# Assigned apart from the export, so that a failing dpkg-buildflags stops the script.
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake --preset package -B "$build" "${@:2}"
cmake --build "$build"
(cd "$build" && cpack -G DEB)
ls "$build"/hullref_*.deb
