#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Renders the hull pictures as one sheet (races by ship types) at 1x and 2x, the About picture
# and the icon's small sizes blown up, to look at the whole set side by side.
# Usage: scripts/contact-sheet.sh [BUILD_DIR [OUT_DIR]]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
out="${2:-$build/contact-sheet}"
cmake --build "$build" --target hullart
hullart="$build/tools/hullart/hullart"
mkdir -p "$out"
"$hullart" sheet data/art/hulls "$out/hulls-1x.png" 75
"$hullart" sheet data/art/hulls "$out/hulls-2x.png" 150
"$hullart" magnify data/art/about.svg "$out/about-x2.png" 100 2
"$hullart" magnify data/art/icon16.svg "$out/icon16-x12.png" 16 12
"$hullart" magnify data/art/icon.svg "$out/icon32-x6.png" 32 6
echo "contact sheets in $out"
