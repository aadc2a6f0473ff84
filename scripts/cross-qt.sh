#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Builds a static Qt for 64-bit Windows from Debian's own qt6-base source with the MinGW-w64
# compilers of cmake/mingw-w64.cmake, and prints the folder it is installed in (last line).
# The installed Qt is kept in a cache outside the checkout (HULLREF_CROSS_QT_CACHE), one folder per
# key: the source version, the configure line, the toolchain file and the compiler. A kept folder
# is reused as it is; otherwise it is built in scratch space that is removed after the install.
# HULLREF_JOBS sets the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# shellcheck source=scripts/kept-build.sh
source scripts/kept-build.sh
cache="${HULLREF_CROSS_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hullref/cross-qt}"
jobs="${HULLREF_JOBS:-$(nproc)}"
toolchain="$root/cmake/mingw-w64.cmake"

# HULLREF_QT_SOURCE names a qt6-base source tree of one's own, changed, say, to relink the program
# against it; its key adds the names, sizes and times of its files. Otherwise the source is
# Debian's, in the version apt would fetch now (the deb-src entry of scripts/setup.sh).
own_source="${HULLREF_QT_SOURCE:-}"
if [ -n "$own_source" ]; then
    own_source=$(realpath "$own_source")
    [ -f "$own_source/CMakeLists.txt" ] || {
        echo "cross-qt: HULLREF_QT_SOURCE=$own_source holds no Qt source tree" >&2
        exit 1
    }
    version="own-$(cd "$own_source" && find . -type f -printf '%P %s %T@\n' | LC_ALL=C sort |
        sha256sum | cut -c1-16)"
else
    version=$(apt-get source --print-uris qt6-base 2>/dev/null |
        sed -n 's/^.* qt6-base_\([^ ]*\)\.dsc .*$/\1/p' | head -1)
    if [ -z "$version" ]; then
        echo "cross-qt: apt-get source knows no qt6-base; run scripts/setup.sh" >&2
        exit 1
    fi
fi

# Only what a Widgets program needs, with the libraries bundled so the .exe needs no DLLs.
# The Debian tarball lacks src/3rdparty/wintab (no tablet events); INPUT_opengl=no also turns off
# dynamic GL, which FEATURE_opengl=OFF alone leaves on; directwrite3 without direct2d leaves its
# font database undefined at link.
configure=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_opengl=OFF
    -DINPUT_opengl=no
    -DFEATURE_vulkan=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_direct2d=OFF
    -DFEATURE_directwrite3=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF
    # What the libraries record of where they were built and installed ends up in every program:
    # one fixed prefix (the cache folder is only where they are staged) and the scratch folder
    # mapped out, so that a program built against them is the same file on every machine.
    -DCMAKE_INSTALL_PREFIX=/hullref-cross-qt
)
file_map="-ffile-prefix-map=SCRATCH=/hullref-cross-qt-build"
compiler=$(x86_64-w64-mingw32-g++-posix -dumpfullversion; x86_64-w64-mingw32-g++-posix --version |
    head -1; dpkg-query -W -f='${Version}\n' mingw-w64-x86-64-dev 2>/dev/null || true)
key=$( {
    echo "$version"
    printf '%s\n' "${configure[@]}"
    echo "CFLAGS=CXXFLAGS=$file_map"
    cat "$toolchain"
    echo "$compiler"
} | sha256sum | cut -c1-16)
prefix="$cache/qt-$version-$key"

kept_build cross-qt "$prefix" && exit 0
mkdir -p "$cache"
lock_build cross-qt "$prefix"
kept_build cross-qt "$prefix" && exit 0

echo "cross-qt: building qt6-base $version for Windows into $prefix ($jobs jobs)" >&2
rm -rf "$prefix"
work=$(mktemp -d "$cache/build.XXXXXX")
trap 'rm -rf "$work"' EXIT
if [ -n "$own_source" ]; then
    src=$own_source
else
    (cd "$work" && apt-get source -qq "qt6-base=$version" >/dev/null 2>&1)
    src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
fi
file_map=${file_map/SCRATCH/$work}
CFLAGS=$file_map CXXFLAGS=$file_map cmake -S "$src" -B "$work/build" "${configure[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_STAGING_PREFIX="$prefix" >"$work/configure.log" 2>&1 ||
    {
        tail -40 "$work/configure.log" >&2
        exit 1
    }
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
    {
        grep -B2 -A12 -m3 'FAILED\|error:' "$work/build.log" >&2 || tail -40 "$work/build.log" >&2
        exit 1
    }
cmake --install "$work/build" >/dev/null
finish_build "$prefix"
