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
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
