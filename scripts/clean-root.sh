#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Makes a clean Debian 12 root (debootstrap, minimal), the stand-in for a user's fresh machine
# on which the package test installs the package. Kept outside the checkout, one per day, so
# that a second run the same day costs nothing: /var/cache/hullref/bookworm-YYYYMMDD (or under
# HULLREF_CACHE), with the packages that tests fetch into it beside it. Prints the root's path.
# Needs root and Debian's archive.
set -euo pipefail
suite=bookworm
cache="${HULLREF_CACHE:-/var/cache/hullref}"
root="$cache/$suite-$(date -u +%Y%m%d)"
if [ ! -f "$root/.complete" ]; then
    mkdir -p "$cache"
    # Older roots, and the packages fetched into them, are of no further use.
    find "$cache" -mindepth 1 -maxdepth 1 -name "$suite-*" ! -path "$root" ! -path "$root-archives" \
        -exec rm -rf {} +
    rm -rf "$root"
    debootstrap --variant=minbase "$suite" "$root" http://deb.debian.org/debian >"$cache/debootstrap.log" 2>&1 || {
        tail -20 "$cache/debootstrap.log" >&2
        rm -rf "$root"
        exit 1
    }
    # The package lists, so that each install into a copy needs no update of its own.
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    chroot "$root" /usr/bin/apt-get update >>"$cache/debootstrap.log" 2>&1
    chroot "$root" /usr/bin/apt-get clean
    touch "$root/.complete"
fi
echo "$root"
