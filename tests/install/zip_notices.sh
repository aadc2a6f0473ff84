#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# The unpacked Windows zip (FOLDER) carries the notice and the licence texts of every component
# that the cross Qt's build links into hullref.exe, as that build itself tells: Qt, each bundled
# library it built (lib/libQt6Bundled*.a), the third-party code its configuration compiles into
# Qt Core and Qt GUI (its feature flags), and the MinGW-w64 and GCC runtimes. Every licence file
# NOTICES.txt names is in the zip, and Debian's copyright files are there as Debian ships them.
# Usage: zip_notices.sh FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
folder=$1
fail() {
    echo "zip_notices: $*" >&2
    exit 1
}
notices="$folder/NOTICES.txt"
[ -s "$notices" ] || fail "the zip holds no NOTICES.txt"
[ -s "$folder/ЛИЦЕНЗИИ.txt" ] || fail "the zip holds no ЛИЦЕНЗИИ.txt"
qt=$(bash "$root/scripts/cross-qt.sh" 2>/dev/null | tail -1)
[ -d "$qt/lib" ] || fail "no cross Qt at '$qt'"

# The notice of a Qt component names it by its id in Qt's attribution files.
expected=()
for archive in "$qt"/lib/libQt6Bundled*.a; do
    library=${archive##*/libQt6Bundled}
    case ${library%.a} in
    Freetype) expected+=(freetype) ;;
    Harfbuzz) expected+=(harfbuzz-ng) ;;
    Libpng) expected+=(libpng) ;;
    Libjpeg) expected+=(libjpeg) ;;
    Pcre2) expected+=(pcre2) ;;
    ZLIB) expected+=(zlib) ;;
    *) fail "the cross Qt bundles ${library%.a}, whose notice this test does not know" ;;
    esac
done
((${#expected[@]})) || fail "the cross Qt at $qt has no bundled library: not the static build"
# Third-party code that Qt Core and Qt GUI compile in: objects of their own in the libraries, or
# sources that the configuration's features include into Qt's own.
# (grep reads the whole list: one that stops early would end ar with SIGPIPE, failing the pipe.)
member() { x86_64-w64-mingw32-ar t "$qt/lib/libQt6$1.a" | grep -x "$2" >/dev/null; }
feature() {
    grep -qsh "^#define QT_FEATURE_$1 $2\$" "$qt"/include/Qt*/qt*-config.h \
        "$qt"/include/Qt*/*/Qt*/private/qt*-config_p.h
}
member Core bignum.cc.obj && expected+=(doubleconversion)
member Gui qgrayraster.c.obj && expected+=(grayraster)
member Gui md4c.c.obj && expected+=(md4c)
feature easingcurve 1 && expected+=(easing)
feature cborstreamreader 1 && expected+=(tinycbor)
for id in "${expected[@]}"; do
    grep -q "(Qt's $id, in " "$notices" || fail "NOTICES.txt has no notice of Qt's $id"
done
grep -q '^Qt 6\..*qt6-base' "$notices" || fail "NOTICES.txt has no notice of Qt itself"
grep -q '^Licence: LGPL-3.0-only' "$notices" || fail "NOTICES.txt names no LGPL for Qt"

# The runtimes by the packages that hold what the compiler links into every program.
for package in mingw-w64-x86-64-dev gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix; do
    line=$(grep -A3 "Debian's package $package " "$notices" | grep '^Copyright and licences: ') ||
        fail "NOTICES.txt has no notice of Debian's $package"
    file=${line#Copyright and licences: }
    file=${file%% *}
    cmp -s "$folder/$file" "/usr/share/doc/$package/copyright" ||
        fail "$file is not Debian's copyright file of $package"
done

# Every licence text named is there, and not empty.
named=$(grep -o 'LICENSES/[A-Za-z0-9._+-]*[.]txt' "$notices" "$folder/ЛИЦЕНЗИИ.txt" | cut -d: -f2 | sort -u)
for file in $named LICENSES/MIT.txt LICENSES/LGPL-3.0-only.txt LICENSES/GPL-3.0-only.txt; do
    file=${file%$'\r'}
    [ -s "$folder/$file" ] || fail "the zip lacks $file, which NOTICES.txt names"
done
grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$folder/LICENSES/LGPL-3.0-only.txt" ||
    fail "LICENSES/LGPL-3.0-only.txt is not the LGPL"
echo "the zip carries the notices of ${#expected[@]} Qt components, Qt, MinGW-w64 and GCC's" \
    "runtime, and the $(wc -l <<<"$named") licence texts they name"
