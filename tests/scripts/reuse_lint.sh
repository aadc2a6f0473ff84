#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Every file of the sources declares its copyright and licence (reuse lint). The files are copied
# apart first, so that build folders inside a copy without git are not taken for sources.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! command -v reuse >/dev/null; then
    echo "reuse is not installed (scripts/setup.sh test installs it)"
    exit 77
fi
# shellcheck source=scripts/source-files.sh
source scripts/source-files.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s\n' "${sources[@]}" | tar -cf - -T - | tar -xf - -C "$work"
echo "reuse lint over ${#sources[@]} files $origin"
reuse --root "$work" lint
