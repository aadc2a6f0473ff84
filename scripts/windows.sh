#!/usr/bin/env bash
# The Windows checks, run on Linux: builds the host tools (build-win/host), compiles and checks
# data/windows/hullref.rc, cross-builds the catalogue and its tests with MinGW-w64
# (build-win/cross) and runs them under Wine. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build-win}"
root=$PWD

echo "== host tools"
cmake -S . -B "$out/host" -G Ninja -DHULLREF_BUILD_TESTS=OFF -DHULLREF_BUILD_BENCH=OFF >/dev/null
cmake --build "$out/host" --target hullblock hullref_ico
hullblock="$root/$out/host/tools/hullblock/hullblock"
ico="$root/$out/host/data/art/hullref.ico"

echo "== resources"
c++ -std=c++20 -O1 -Wall -Wextra -Wpedantic -Werror tests/install/res_check.cpp \
    -o "$out/res_check"
x86_64-w64-mingw32-windres -I "$(dirname "$ico")" -I data/windows data/windows/hullref.rc \
    -O res -o "$out/hullref.res"
"$out/res_check" "$out/hullref.res" 1.0.0.0
echo "res_check: manifest, MAINICON and version record are as expected"

echo "== cross build"
cmake -S tests/install/windows -B "$out/cross" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DHULLBLOCK_EXECUTABLE="$hullblock" -DHULLREF_ICO_FILE="$ico" >/dev/null
cmake --build "$out/cross"

echo "== Wine"
# A Wine prefix of the build's own, without the prompts for Mono and Gecko.
export WINEPREFIX="$root/$out/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >/dev/null 2>&1
    wineserver --wait
fi
wine "$out/cross/resource_probe.exe"
wine "$out/cross/catalogue_tests.exe" --gtest_brief=1
wineserver --wait
