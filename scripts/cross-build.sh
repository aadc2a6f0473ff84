#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Builds hullref.exe with MinGW-w64 into OUT/cross (default build-win): the static cross Qt of
# scripts/cross-qt.sh, then the build tools (hullblock, hullart) in OUT/host, since the pictures are
# rendered with Qt Svg on the build machine, then the top-level project cross-compiled. Arguments
# after OUT go to the cross build's configure line (-DHULLREF_BUILD_TESTS=OFF: the program alone).
# HULLREF_JOBS sets the parallel jobs (default: every core). Prints the path of hullref.exe last.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out="${1:-build-win}"
case $out in
/*) ;;
*) out="$root/$out" ;;
esac
jobs="${HULLREF_JOBS:-$(nproc)}"

echo "== cross Qt" >&2
qt=$(bash scripts/cross-qt.sh | tail -1)

echo "== host tools" >&2
cmake --preset windows-host -B "$out/host" >/dev/null
cmake --build "$out/host" --parallel "$jobs" --target hullblock hullart >&2

echo "== cross build" >&2
# A build folder made with another Qt starts anew: CMake keeps the toolchain of its first run.
toolchain="$qt/lib/cmake/Qt6/qt.toolchain.cmake"
# (Given again on the command line, the entry's type reads UNINITIALIZED: only its value counts.)
if [ -f "$out/cross/CMakeCache.txt" ] &&
    [ "$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$out/cross/CMakeCache.txt")" != "$toolchain" ]; then
    rm -rf "$out/cross"
fi
# The windows preset: Qt's toolchain file finds the cross Qt and loads ours; the program is
# stripped at its link, before its block is attached.
HULLREF_CROSS_QT=$qt cmake --preset windows -B "$out/cross" \
    -DHULLBLOCK_EXECUTABLE="$out/host/tools/hullblock/hullblock" \
    -DHULLART_EXECUTABLE="$out/host/tools/hullart/hullart" "${@:2}" >/dev/null
cmake --build "$out/cross" --parallel "$jobs" >&2
echo "$out/cross/hullref.exe"
