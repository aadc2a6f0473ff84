#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Builds what a release holds, from the commit checked out, into release/ (or the folder given):
#   hullref-VERSION-windows-x64.zip   hullref.exe, ПРОЧТИ.txt, and the licences: ЛИЦЕНЗИИ.txt,
#                                     NOTICES.txt and LICENSES/ (scripts/notices.py)
#   hullref_VERSION_amd64.deb         the Debian package
#   SHA256SUMS
# Everything is built from a copy of the commit (git archive), never from the work tree, so that
# nothing uncommitted slips in. Two runs of one commit give the same bytes wherever and whenever
# they run, with the same Debian packages installed: times come from the commit
# (SOURCE_DATE_EPOCH), the build's own folder is mapped out of what the compiler records, the PE
# header carries no link time, and the zip lists its files in one order with one time each.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
fail() {
    echo "release.sh: $*" >&2
    exit 1
}

dest="${1:-release}"
case $dest in
/*) ;;
*) dest="$root/$dest" ;;
esac
command -v git >/dev/null || fail "git is needed: a release names the commit it is built from"
commit=$(git rev-parse --verify -q HEAD) || fail "$root is not a git checkout with a commit"
# The artifacts name this commit, so what is built must be exactly it.
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
    fail "the work tree differs from commit ${commit:0:12}: commit or stash the changes first"
version=$(sed -n 's/^project(hullref VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no version in CMakeLists.txt"

SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
export SOURCE_DATE_EPOCH TZ=UTC
umask 022

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src="$work/src"
mkdir "$src"
git archive --format=tar HEAD | tar -x -C "$src"

echo "== hullref $version, commit $commit" >&2
echo "== Debian package" >&2
# package.sh maps its own folder out of the debugging records; its build folder lies inside it.
(cd "$src" && bash scripts/package.sh build-pkg -DHULLREF_COMMIT="$commit" >&2)
deb=$(find "$src/build-pkg" -maxdepth 1 -name "hullref_${version}_*.deb")
[ -n "$deb" ] || fail "the Debian package was not made"

echo "== Windows program" >&2
exe=$(cd "$src" && bash scripts/cross-build.sh build-win -DHULLREF_BUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$src=." | tail -1)
[ -f "$exe" ] || fail "hullref.exe was not made"

echo "== licences" >&2
# The notices follow what the link took (the map beside hullref.exe) and the Qt source it was
# built from: Debian's source package of the cross Qt's version, unpacked again here (its tree
# is gone after the Qt's install), or the tree of one's own that HULLREF_QT_SOURCE names.
qt=$(cd "$src" && bash scripts/cross-qt.sh | tail -1)
qt_version=$(basename "$qt" | sed -n 's/^qt-\(.*\)-[0-9a-f]\{16\}$/\1/p')
[ -n "$qt_version" ] || fail "no version in the cross Qt's folder name $qt"
if [ -n "${HULLREF_QT_SOURCE:-}" ]; then
    qt_source=$(realpath "$HULLREF_QT_SOURCE")
else
    mkdir "$work/qt"
    (cd "$work/qt" && apt-get source -qq --download-only "qt6-base=$qt_version" >/dev/null 2>&1) ||
        fail "apt-get source could not fetch qt6-base $qt_version"
    qt_source="$work/qt/src"
    # Its patches applied by patch, which leaves the files' times alone: dpkg-source would set
    # them, which a shifted clock (faketime) refuses.
    dpkg-source --no-check --skip-patches -x "$work/qt/qt6-base_$qt_version.dsc" "$qt_source" \
        >"$work/qt/unpack.log" 2>&1 ||
        fail "qt6-base $qt_version did not unpack: $(tail -n 20 "$work/qt/unpack.log")"
    while read -r patch options; do
        # shellcheck disable=SC2086 # the series gives patch's options, if any, as words
        patch -s -N -d "$qt_source" ${options:--p1} -i "debian/patches/$patch" ||
            fail "qt6-base's patch $patch did not apply"
    done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$qt_source/debian/patches/series")
fi
zipname="hullref-$version-windows-x64.zip"
stage="$work/zip"
mkdir "$stage"
cp "$exe" "$stage/hullref.exe"
sed "s/@VERSION@/$version/; s/@COMMIT@/$commit/" "$src/data/windows/licences.txt.in" \
    >"$work/licences.txt.in"
python3 "$src/scripts/notices.py" "$(dirname "$exe")/hullref.map" "$qt_source" "$qt_version" \
    "$src" "$work/licences.txt.in" "$stage"
# Notepad reads UTF-8 without misreading only with its byte-order mark; lines end as on Windows.
windows_text() {
    printf '\xef\xbb\xbf'
    sed 's/$/\r/' "$1"
}
sed "s/@VERSION@/$version/; s/@COMMIT@/$commit/" "$src/data/windows/readme.txt.in" \
    >"$work/readme.txt"
windows_text "$work/readme.txt" >"$stage/ПРОЧТИ.txt"
for file in ЛИЦЕНЗИИ.txt NOTICES.txt; do
    windows_text "$stage/$file" >"$work/$file"
    mv "$work/$file" "$stage/$file"
done
python3 - "$stage" "$work/$zipname" "$SOURCE_DATE_EPOCH" "hullref $version, commit $commit" <<'EOF'
import os, sys, time, zipfile
stage, out, epoch, comment = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
stamp = time.gmtime(max(epoch, 315532800))[:6]  # a zip cannot date anything before 1980
# The program and the texts a player opens first, then the licence texts, in one order.
names = ["hullref.exe", "ПРОЧТИ.txt", "ЛИЦЕНЗИИ.txt", "NOTICES.txt"]
names += ["LICENSES/" + n for n in sorted(os.listdir(f"{stage}/LICENSES"))]
if sorted(names) != sorted(os.path.relpath(os.path.join(d, f), stage)
                           for d, _, fs in os.walk(stage) for f in fs):
    sys.exit("release.sh: the zip's stage holds files other than those listed")
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    z.comment = comment.encode()
    for name in names:
        info = zipfile.ZipInfo(name, stamp)
        # Fixed modes, not the packing machine's. Made on Unix, so that unzip takes the UTF-8
        # name as it stands; Windows reads it by the UTF-8 flag that zipfile sets.
        info.create_system = 3
        mode = 0o100755 if name.endswith(".exe") else 0o100644
        info.external_attr = mode << 16 | 0x20  # 0x20: the archive attribute of an ordinary file
        info.compress_type = zipfile.ZIP_DEFLATED
        with open(f"{stage}/{name}", "rb") as f:
            z.writestr(info, f.read(), compresslevel=9)
EOF

rm -rf "$dest"
mkdir -p "$dest"
cp "$work/$zipname" "$deb" "$dest/"
(cd "$dest" && sha256sum -- "$zipname" "$(basename "$deb")" >SHA256SUMS)
echo "release of commit $commit in $dest:" >&2
cat "$dest/SHA256SUMS"
