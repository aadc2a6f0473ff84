#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing hullref need; skips those present.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation qt6-translations-l10n clang-format shellcheck
    hyperfine clang libclang-rt-14-dev
    desktop-file-utils appstream lintian dpkg-dev xvfb x11-utils openbox debootstrap
    binutils-mingw-w64-x86-64 g++-mingw-w64-x86-64 wine wine64 googletest
    xdotool x11-apps netpbm faketime python3
)

missing=()
for p in "${packages[@]}"; do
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
if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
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
