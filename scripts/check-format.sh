#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Fails when a C++ file of the sources differs from what .clang-format makes of it, when a shell
# script has any finding of shellcheck (.shellcheckrc lets it follow sourced files), or when there
# is nothing to check. The sources are those of scripts/source-files.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# shellcheck source=scripts/source-files.sh
source scripts/source-files.sh

files=()
scripts=()
for file in "${sources[@]}"; do
    case "$file" in
    *.cpp | *.h) files+=("$file") ;;
    esac
    # Shell scripts: by name, or by a shell in their first line.
    if [[ $file == *.sh ]] || head -n1 "$file" | grep -Eq '^#!.*(ba|da|k)?sh\b'; then
        scripts+=("$file")
    fi
done

if ((${#files[@]} == 0 || ${#scripts[@]} == 0)); then
    echo "check-format: ${#files[@]} C++ files and ${#scripts[@]} shell scripts $origin:" \
        "nothing to check is a failure" >&2
    exit 1
fi
clang-format --dry-run --Werror "${files[@]}"
echo "formatting: ${#files[@]} files follow .clang-format ($origin)"
shellcheck -x "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} shell scripts are clean"
