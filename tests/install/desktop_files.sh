#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Installs the build into a temporary prefix and validates what desktops read: the menu entry,
# the AppStream record, the icons in every size and the shipped screenshot.
# Usage: desktop_files.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/lib.sh"
build=$1 source_dir=$2
require desktop-file-validate appstreamcli

prefix="$Temp/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
id=org.example.hullref
share="$prefix/share"

desktop-file-validate "$share/applications/$id.desktop" || fail "the desktop entry is invalid"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" ||
    fail "the AppStream record is invalid"
grep -qx "Icon=$id" "$share/applications/$id.desktop" || fail "the entry names another icon"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$share/metainfo/$id.metainfo.xml" || fail "the AppStream record launches another entry"

# Width and height from a PNG's header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 "x" (($5 * 256 + $6) * 256 + $7) * 256 + $8 }'
}

for size in 16 22 24 32 48 64 128 256; do
    icon="$share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$icon" ] || fail "no $size px icon"
    [ "$(png_size "$icon")" = "${size}x${size}" ] ||
        fail "the $size px icon is $(png_size "$icon")"
done
cmp -s "$share/icons/hicolor/scalable/apps/$id.svg" "$source_dir/data/art/icon.svg" ||
    fail "the scalable icon is not data/art/icon.svg"

# The record announces the shipped screenshot with its real size.
shot="$source_dir/data/desktop/screenshot-info.png"
image=$(grep -o '<image type="source" width="[0-9]*" height="[0-9]*">[^<]*' \
    "$share/metainfo/$id.metainfo.xml")
[ "${image##*/}" = "${shot##*/}" ] || fail "the record shows ${image##*/}, not ${shot##*/}"
[[ $image =~ width=\"([0-9]*)\"\ height=\"([0-9]*)\" ]] || fail "the record gives no screenshot size"
declared="${BASH_REMATCH[1]}x${BASH_REMATCH[2]}"
[ "$declared" = "$(png_size "$shot")" ] ||
    fail "the record says the screenshot is $declared, it is $(png_size "$shot")"
echo "desktop entry, AppStream record, icons and screenshot are valid"
