#!/usr/bin/env bash
# Fails when a C++ file of the sources differs from what .clang-format makes of it, when a shell
# script has any finding of shellcheck (.shellcheckrc lets it follow sourced files), or when there
# is nothing to check. The sources are the tracked files in a git checkout, and in a
# copy without git (a source tarball) every file but those .gitignore leaves out.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if command -v git >/dev/null && [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
    mapfile -t sources < <(git ls-files)
    origin="tracked in git"
else
    # The forms .gitignore uses here: a folder at the top ("/name/") and a name anywhere.
    prune=(-name .git)
    while IFS= read -r pattern; do
        case "$pattern" in
        "" | "#"*) ;;
        /*/) prune+=(-o -path "./${pattern:1:-1}") ;;
        */*)
            echo "check-format: .gitignore's pattern $pattern is not understood here" >&2
            exit 1
            ;;
        *) prune+=(-o -name "$pattern") ;;
        esac
    done <.gitignore
    mapfile -t sources < <(find . \( "${prune[@]}" \) -prune -o -type f -printf '%P\n' | sort)
    origin="in the copy, without git"
fi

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
