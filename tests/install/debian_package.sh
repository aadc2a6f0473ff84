#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Makes the Debian package from the build, unpacks it and checks it: the program carries its
# catalogue and opens its main window, the files desktops read are there, and lintian finds no
# error.
# Usage: debian_package.sh BUILD_DIR SOURCE_DIR HULLBLOCK
source "$(dirname "$0")/lib.sh"
build=$1 source_dir=$2 hullblock=$3
require dpkg-deb dpkg-shlibdeps lintian cpack Xvfb xwininfo
/usr/bin/python3 -c 'import debian.copyright' 2>/dev/null || {
    echo "skipped: python3-debian is not installed"
    exit "$Skip"
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$Temp/pack" >"$Temp/cpack.log" ||
    fail "cpack failed: $(cat "$Temp/cpack.log")"
deb=$(find "$Temp/pack" -maxdepth 1 -name 'hullref_*.deb')
[ -n "$deb" ] || fail "cpack made no hullref_*.deb: $(cat "$Temp/cpack.log")"

depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libqt6widgets6' <<<"$depends" || fail "the package does not depend on Qt Widgets: $depends"
grep -q 'fonts-liberation | fonts-liberation2' <<<"$depends" ||
    fail "the package does not depend on the window's face: $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$recommends" = qt6-translations-l10n ] ||
    fail "the package does not recommend Qt's translations: $recommends"

root="$Temp/root"
dpkg-deb -x "$deb" "$root"
id=org.example.hullref
for file in usr/bin/hullref usr/share/applications/$id.desktop \
    usr/share/metainfo/$id.metainfo.xml usr/share/icons/hicolor/256x256/apps/$id.png \
    usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/doc/hullref/copyright; do
    [ -f "$root/$file" ] || fail "the package lacks /$file"
done
# The copyright file is in Debian's machine-readable format, and its paragraphs give every file
# of the sources a licence whose text it holds.
/usr/bin/python3 - "$root/usr/share/doc/hullref/copyright" "$source_dir" <<'EOF' ||
import os, sys
from debian.copyright import Copyright, NotMachineReadableError
try:
    with open(sys.argv[1], encoding="utf-8") as f:
        copyright = Copyright(f, strict=True)
except (NotMachineReadableError, ValueError) as e:
    sys.exit(f"not machine-readable: {e}")
if copyright.header.format != "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/":
    sys.exit(f"the format is {copyright.header.format!r}")
texts = {p.license.synopsis for p in copyright.all_license_paragraphs() if p.license.text}
for path in ("ui/main.cpp", "data/base_hulls.tsv", "data/art/about.svg", "LICENSE"):
    assert os.path.exists(os.path.join(sys.argv[2], path)), path
    files = copyright.find_files_paragraph(path)
    if files is None or not files.copyright or files.license.synopsis not in texts:
        sys.exit(f"{path}: no copyright, or a licence without its text")
EOF
    fail "the package's copyright file is not Debian's machine-readable format"
check_catalogue "$root/usr/bin/hullref" "$hullblock" "$source_dir"
check_starts_with_catalogue "$root/usr/bin/hullref"

lintian --fail-on error "$deb" | tee "$Temp/lintian.log" ||
    fail "lintian reports errors"
warnings=$(grep -c '^W:' "$Temp/lintian.log" || true)
echo "the package installs a working program; lintian: no errors, $warnings warnings"
