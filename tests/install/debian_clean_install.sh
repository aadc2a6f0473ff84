#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Installs the Debian package, without its recommendations, into a copy of a clean Debian 12
# root (scripts/clean-root.sh makes one), as on a user's fresh machine: the face the window needs
# comes with it, the installed program opens its window on Xvfb, and nothing on the pages is
# clipped with the fonts that root has; without the face the same check fails.
# Usage: debian_clean_install.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build=$1
require cpack chroot flock mount Xvfb xwininfo

# The newest clean root: the glob sorts them by name, which holds the day.
newest_clean_root() {
    local marks=(/var/cache/hullref/bookworm-*/.complete)
    if [ -e "${marks[-1]}" ]; then
        echo "${marks[-1]}"
    fi
}
clean=${HULLREF_CLEAN_ROOT:-$(newest_clean_root)}
clean=${clean%/.complete}
if [ "$(id -u)" -ne 0 ] || [ -z "$clean" ] || [ ! -f "$clean/.complete" ]; then
    echo "skipped: needs root and a clean root from scripts/clean-root.sh"
    exit "$Skip"
fi

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$Temp/pack" >"$Temp/cpack.log" ||
    fail "cpack failed: $(cat "$Temp/cpack.log")"
deb=$(find "$Temp/pack" -maxdepth 1 -name 'hullref_*.deb')

# A copy of the clean root that vanishes with the test: an overlay where the kernel allows one.
root="$Temp/root"
Mounts=()
unmount_all() {
    local i
    for ((i = ${#Mounts[@]} - 1; i >= 0; --i)); do
        umount -l "${Mounts[i]}" 2>/dev/null || true
    done
}
trap 'unmount_all; cleanup' EXIT
mkdir -p "$root" "$Temp/upper" "$Temp/work"
if mount -t overlay overlay -o "lowerdir=$clean,upperdir=$Temp/upper,workdir=$Temp/work" \
    "$root" 2>/dev/null; then
    Mounts+=("$root")
else
    cp -a "$clean/." "$root/"
fi
mount -t proc proc "$root/proc" && Mounts+=("$root/proc")
# The packages fetched are kept beside the clean root, for the next run the same day.
mkdir -p "$clean-archives/partial"
mount --bind "$clean-archives" "$root/var/cache/apt/archives" &&
    Mounts+=("$root/var/cache/apt/archives")
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/hullref.deb"
# The root's own commands, by their paths there: the caller's PATH may name folders it lacks.
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }

# Other build trees may run this test at the same time over the same cache of packages.
flock "$clean-archives/.lock" chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    /tmp/hullref.deb >"$Temp/apt.log" 2>&1 || fail "the package does not install: $(tail -20 "$Temp/apt.log")"
# shellcheck disable=SC2016 # dpkg-query expands ${Status} itself
installed() { in_root dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
installed fonts-liberation || installed fonts-liberation2 || fail "the window's face was not installed"
! installed qt6-translations-l10n || fail "a recommendation was installed"

# The installed program opens its main window on an X server outside the root.
start_display
mkdir -p "$root/tmp/.X11-unix"
mkdir -m 700 "$root/tmp/runtime"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" && Mounts+=("$root/tmp/.X11-unix")
in_root env DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=/tmp/runtime /usr/bin/hullref \
    2>"$Temp/stderr" &
Pids+=($!)
tries=0
until xwininfo -root -tree | grep -q "\"$MainTitle\": (\"hullref\""; do
    kill -0 "${Pids[-1]}" 2>/dev/null || fail "the installed program ended: $(cat "$Temp/stderr")"
    ((++tries < 100)) || fail "the installed program opened no window: $(cat "$Temp/stderr")"
    sleep 0.1
done
[ ! -s "$Temp/stderr" ] || fail "the installed program wrote errors: $(cat "$Temp/stderr")"
echo "the installed program opened its main window"

# The window's clipping check, run with the root's fonts: the test program and the libraries
# it needs beyond the package's.
check=/opt/check
mkdir -p "$root$check/lib"
cp "$build/tests/ui_tests" "$root$check/"
in_root ldd "$check/ui_tests" | awk '/not found/ { print $1 }' | while read -r lib; do
    cp -L "$(ldconfig -p | awk -v l="$lib" '$1 == l { print $NF; exit }')" "$root$check/lib/"
done
clipping() {
    in_root env LD_LIBRARY_PATH="$check/lib" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/runtime \
        "$check/ui_tests" --gtest_filter=WindowTest.NothingIsClipped >"$Temp/clip.log" 2>&1
}
clipping || fail "captions clip with the installed fonts: $(grep -A3 Failure "$Temp/clip.log")"
echo "nothing is clipped with the fonts the package brought"
for face in fonts-liberation fonts-liberation2; do
    ! installed "$face" || in_root dpkg -r --force-depends "$face" >/dev/null 2>&1
done
! clipping || fail "the clipping check passes without the face too: it proves nothing"
echo "without the face the check finds clipped captions, as it should"
