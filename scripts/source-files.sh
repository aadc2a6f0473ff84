#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Sourced, from the root of the sources: fills "sources" with the project's files, relative to
# the root, and "origin" with where the list came from. They are the tracked files in a git
# checkout, and in a copy without git (a source tarball) every file but those .gitignore leaves
# out.
# shellcheck disable=SC2034 # both are read by the script that sources this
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
            echo "source-files: .gitignore's pattern $pattern is not understood here" >&2
            exit 1
            ;;
        *) prune+=(-o -name "$pattern") ;;
        esac
    done <.gitignore
    mapfile -t sources < <(find . \( "${prune[@]}" \) -prune -o -type f -printf '%P\n' | sort)
    origin="in the copy, without git"
fi

