#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what .clang-format makes of it, or when shellcheck
# finds anything in a tracked shell script (.shellcheckrc lets it follow sourced files).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${files[@]}"
echo "formatting: ${#files[@]} files follow .clang-format"

# Shell scripts: by name, or by a shell in their first line.
scripts=()
while IFS= read -r file; do
    if [[ $file == *.sh ]] || head -n1 "$file" | grep -Eq '^#!.*(ba|da|k)?sh\b'; then
        scripts+=("$file")
    fi
done < <(git ls-files)
shellcheck -x "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} shell scripts are clean"
