#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Compiles data/windows/hullref.rc with the MinGW resource compiler and checks the result.
# Usage: windows_resources.sh SOURCE_DIR ICO_DIR VERSION_HEADER_DIR RES_CHECK VERSION
source "$(dirname "$0")/lib.sh"
source_dir=$1 ico_dir=$2 version_dir=$3 res_check=$4 version=$5
require x86_64-w64-mingw32-windres x86_64-w64-mingw32-gcc

x86_64-w64-mingw32-windres -I "$ico_dir" -I "$source_dir/data/windows" -I "$version_dir" \
    "$source_dir/data/windows/hullref.rc" -O res -o "$Temp/hullref.res"
"$res_check" "$Temp/hullref.res" "$version"
echo "manifest, MAINICON and version record are as expected"
