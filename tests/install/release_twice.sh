#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# A release is reproducible: scripts/release.sh run twice on the checked-out commit, from two
# clones in different folders, the second three days later by its clock (faketime), gives the same
# SHA256SUMS. Then the zip is unpacked into a folder of a fresh Wine prefix, as a player unpacks a
# download: it carries the notices of what hullref.exe links (zip_notices.sh), and hullref.exe
# starts from there and opens its window.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/xvfb.sh
source "$root/scripts/xvfb.sh"
fail() {
    echo "release_twice: $*" >&2
    exit 1
}
if ! git -C "$root" rev-parse --verify -q HEAD >/dev/null 2>&1; then
    echo "release_twice: skipped: no git checkout here, and a release names its commit"
    exit 0
fi
for tool in faketime python3 wine wineboot wineserver Xvfb xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/setup.sh"
done

work=$(mktemp -d)
cleanup() {
    [ -z "${WINEPREFIX:-}" ] || wineserver -k 2>/dev/null || true
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT

commit=$(git -C "$root" rev-parse HEAD)
first="$work/первая"
second="$work/вторая папка"
for clone in "$first" "$second"; do
    git clone -q --no-local "$root" "$clone"
    git -C "$clone" checkout -q --detach "$commit"
done
echo "release of $commit, once"
bash "$first/scripts/release.sh" "$work/a" >"$work/a.log" 2>&1 ||
    fail "the first release failed: $(tail -n 30 "$work/a.log")"
echo "and again, elsewhere and three days later"
# Only the clock moves: files keep the times the kernel gives them (libfaketime would shift some
# ways of reading them and not others, which no real clock does).
(cd "$second" && NO_FAKE_STAT=1 faketime -f +3d bash scripts/release.sh "$work/b") >"$work/b.log" 2>&1 ||
    fail "the second release failed: $(tail -n 30 "$work/b.log")"
if ! cmp -s "$work/a/SHA256SUMS" "$work/b/SHA256SUMS"; then
    diff "$work/a/SHA256SUMS" "$work/b/SHA256SUMS" >&2 || true
    fail "two releases of one commit differ"
fi
cat "$work/a/SHA256SUMS"
(cd "$work/a" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the files"
zip=$(find "$work/a" -name 'hullref-*-windows-x64.zip')
[ -n "$zip" ] || fail "the release holds no zip"

# A fresh prefix stands for a player's machine; no window manager, so Wine frames its windows.
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
timeout 300 wineboot --init >"$work/wineboot.log" 2>&1 ||
    fail "no Wine prefix: $(tail -n 20 "$work/wineboot.log")"
timeout 60 wineserver --wait
folder="$WINEPREFIX/drive_c/users/Public/Downloads/$(basename "$zip" .zip)"
mkdir -p "$folder"
# Unpacked by the names' UTF-8 flag, as Windows' own unpacking reads them.
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
    "$zip" "$folder"
for file in hullref.exe ПРОЧТИ.txt; do
    [ -f "$folder/$file" ] || fail "the zip holds no $file: $(ls "$folder")"
done
bash "$root/tests/install/zip_notices.sh" "$folder" || fail "the zip lacks notices"

xvfb_start "$work" 800x600x24 || fail "no virtual screen"
(cd "$folder" && exec timeout --kill-after=10 120 wine hullref.exe) &
program=$!
caption="Кварцелинтовен - типы кораблей"
id=$(timeout 60 xdotool search --sync --onlyvisible --name "^$caption\$" | head -1) ||
    fail "hullref.exe unpacked from the zip opened no window"
[ -n "$id" ] || fail "hullref.exe unpacked from the zip opened no window"
echo "hullref.exe, unpacked into \"${folder#"$WINEPREFIX/"}\", opened its window"
# A click gives the window the keyboard (no window manager does), then Alt+F4 closes it.
xdotool mousemove --window "$id" 100 150 click 1 sleep 0.5 key alt+F4
wait "$program" || fail "hullref.exe ended with $? when its window closed"
