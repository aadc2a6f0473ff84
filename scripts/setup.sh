#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages of the sets named, skipping those present:
#   build    building and starting the program (scripts/run.sh, scripts/package.sh)
#   windows  the Windows build and its checks under Wine (scripts/windows.sh); with build
#   test     the whole suite and the benchmarks (scripts/test.sh, scripts/bench.sh); with both
# No set named means every set.
set -euo pipefail

build=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev libgl-dev
    fonts-liberation qt6-translations-l10n
)
windows=(
    binutils-mingw-w64-x86-64 g++-mingw-w64-x86-64 googletest wine wine64 fonts-wine
    xvfb x11-utils xdotool x11-apps netpbm hyperfine tesseract-ocr tesseract-ocr-rus
    autoconf autotools-dev flex bison make dpkg-dev
)
test=(
    libgtest-dev libgmock-dev libbenchmark-dev clang-format shellcheck
    clang libclang-rt-14-dev
    desktop-file-utils appstream lintian dpkg-dev xvfb x11-utils openbox debootstrap
    xdotool faketime python3 acl libcap2-bin
    orca at-spi2-core dbus-daemon dbus-bin reuse python3-debian python3-gi gir1.2-atspi-2.0
    x11-xserver-utils speech-dispatcher-espeak-ng qt6-gtk-platformtheme
)

sets=("$@")
((${#sets[@]})) || sets=(test)
packages=()
source_entry=0
for set in "${sets[@]}"; do
    case "$set" in
    build) packages+=("${build[@]}") ;;
    windows)
        packages+=("${build[@]}" "${windows[@]}")
        source_entry=1
        ;;
    test)
        packages+=("${build[@]}" "${windows[@]}" "${test[@]}")
        source_entry=1
        ;;
    *)
        echo "usage: $0 [build] [windows] [test]" >&2
        exit 2
        ;;
    esac
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi

# scripts/cross-qt.sh takes the Qt sources through apt-get source, which needs a deb-src entry for
# the archive the binaries come from. It goes into a file of its own: a sources folder holding the
# deb-src entry alone would make apt-get update drop the binary lists.
update=0
if ((source_entry)) && ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            "${sudo[@]}" tee /etc/apt/sources.list.d/hullref-deb-src.sources >/dev/null
    else
        sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list |
            "${sudo[@]}" tee /etc/apt/sources.list.d/hullref-deb-src.list >/dev/null
    fi
    update=1
fi

if ((${#missing[@]} || update)); then
    "${sudo[@]}" apt-get update
fi
if ((${#missing[@]})); then
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
