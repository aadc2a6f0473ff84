#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Builds the UI Automation core of a newer Wine (uiautomationcore.dll, 64-bit) from the wine
# source of Debian 13, which apt fetches and checks against trixie's signed Release with a source
# list and state of the script's own, so that the machine's apt stays on Debian 12. Wine 8's own
# deadlocks a program that serves UI Automation at the first step below its window; scripts/
# windows.sh loads this one in its place, as a native DLL, for the reader's questions only.
# Prints the folder that holds the DLL (last line). Kept like scripts/cross-qt.sh keeps Qt: in a
# cache outside the checkout (HULLREF_WINE_UIA_CACHE), one folder per source version, configure
# line, module list and compiler; built in scratch space that is removed afterwards.
# HULLREF_JOBS sets the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/kept-build.sh
source scripts/kept-build.sh
cache="${HULLREF_WINE_UIA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hullref/wine-uia}"
jobs="${HULLREF_JOBS:-$(nproc)}"
mkdir -p "$cache/apt/lists/partial" "$cache/apt/archives/partial"

# Debian 13's source index, verified by the archive keys that Debian 12's keyring already holds.
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian trixie main" \
    >"$cache/apt/sources.list"
apt_options=(
    -o "Dir::Etc::SourceList=$cache/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
    -o "Dir::State::Lists=$cache/apt/lists" -o "Dir::Cache=$cache/apt" -o Debug::NoLocking=1
)
# Only the DLL, the tools that build it and the libraries it links: configure.ac keeps these
# modules alone, and configure leaves out what a DLL of the PE side never uses.
modules='include|tools|tools/widl|tools/winebuild|tools/winegcc|tools/wrc|libs/uuid|dlls/winecrt0'
modules+='|dlls/uiautomationcore|dlls/ntdll|dlls/kernel32|dlls/ucrtbase|dlls/msvcrt|dlls/user32'
modules+='|dlls/ole32|dlls/oleaut32|dlls/oleacc|dlls/stdole2.tlb'
configure=(--enable-win64 --disable-tests --without-x)
for library in freetype fontconfig gnutls wayland vulkan opengl alsa pulse gstreamer cups dbus \
    sane usb v4l2 pcap pcsclite krb5 netapi sdl udev unwind capi gphoto inotify oss coreaudio \
    opencl osmesa xinerama ffmpeg; do
    configure+=("--without-$library")
done
compiler=$(gcc --version | head -1; x86_64-w64-mingw32-gcc --version | head -1)
# The folder of the source version the index names (none before its first update).
entry() {
    version=$(apt-get "${apt_options[@]}" source --print-uris wine 2>/dev/null |
        sed -n 's/^.* wine_\([^ ]*\)\.dsc .*$/\1/p' | head -1) || true
    key=$( {
        echo "$version"
        echo "$modules"
        printf '%s\n' "${configure[@]}"
        echo "$compiler"
    } | sha256sum | cut -c1-16)
    prefix="$cache/uia-$version-$key"
}

kept() { [ -n "$version" ] && kept_build wine-uia "$prefix"; }
# A build kept for the index as it stands needs no network; otherwise the index is brought up
# to date and the version it names now is built.
entry
kept && exit 0
exec 8>"$cache/apt.lock"
flock 8 # one update of the index at a time
apt-get "${apt_options[@]}" -qq update >"$cache/apt/update.log" 2>&1 || {
    cat "$cache/apt/update.log" >&2
    exit 1
}
entry
exec 8>&-
if [ -z "$version" ]; then
    echo "wine-uia: Debian 13's sources hold no wine" >&2
    exit 1
fi
kept && exit 0

lock_build wine-uia "$prefix"
kept && exit 0

echo "wine-uia: building uiautomationcore.dll of wine $version into $prefix ($jobs jobs)" >&2
rm -rf "$prefix"
work=$(mktemp -d "$cache/build.XXXXXX")
trap 'rm -rf "$work"' EXIT
# apt checks the files against the signed index; dpkg-source applies Debian's patches.
(cd "$work" && apt-get "${apt_options[@]}" source -qq "wine=$version" >"$work/source.log" 2>&1) ||
    {
        tail -20 "$work/source.log" >&2
        exit 1
    }
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'wine-*' | head -1)
awk -v keep="^($modules)\$" '/^WINE_CONFIG_MAKEFILE\(/ {
        module = $0
        sub(/^WINE_CONFIG_MAKEFILE\(/, "", module)
        sub(/[,)].*/, "", module)
        if (module !~ keep) next
    }
    { print }' "$src/configure.ac" >"$work/configure.ac"
mv "$work/configure.ac" "$src/configure.ac"
# Debian's tarball leaves out what is generated: configure, the server's protocol, the NLS
# files. The first two are made here; the resource compiler reads only the locale table, which
# Debian 12's Wine installs.
ln -sf /usr/share/misc/config.sub /usr/share/misc/config.guess "$src/tools/"
(cd "$src" && autoreconf -f && ./tools/make_requests) >"$work/generate.log" 2>&1 ||
    {
        tail -20 "$work/generate.log" >&2
        exit 1
    }
mkdir -p "$work/build/nls"
cp /usr/share/wine/nls/locale.nls "$work/build/nls/"
cd "$work/build"
# The headers it leaves out are generated from files Debian 12 lacks; nothing built here needs
# them, but the make file generator opens every header the kept modules name: each such header
# is made empty, and only one that Debian's list of files left out names.
mapfile -t excluded < <(sed -n '/^Files-Excluded:/,/^[A-Z]/{/^ /p}' "$src/debian/copyright" | tr -d ' ')
for try in $(seq 20); do
    status=0
    "$src/configure" "${configure[@]}" >configure.log 2>&1 || status=$?
    ((status)) || break
    missing=$(sed -n 's/^makedep: error: open \(.*\) : No such file or directory$/include\/\1/p' configure.log)
    known=0
    for pattern in "${excluded[@]}"; do
        # shellcheck disable=SC2053 # the list's entries are patterns
        [[ -n $missing && $missing == $pattern ]] && known=1
    done
    if ((!known)) || ((try == 20)); then
        tail -20 configure.log >&2
        exit 1
    fi
    : >"$src/$missing"
done
# A native DLL, not one of Wine's own: Wine loads its own from its own folder whatever the
# prefix holds.
sed -i 's/ -Wl,--wine-builtin//' Makefile
make -j"$jobs" dlls/uiautomationcore/all >make.log 2>&1 || {
    grep -B2 -A12 -m3 'error' make.log >&2 || tail -40 make.log >&2
    exit 1
}
mkdir -p "$prefix"
x86_64-w64-mingw32-strip -o "$prefix/uiautomationcore.dll" \
    dlls/uiautomationcore/x86_64-windows/uiautomationcore.dll
finish_build "$prefix"
