#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# tests/scripts/doc_links.py on small copies without git: it passes links that lead somewhere,
# names a link to a missing file and one to a missing heading, and fails where there is nothing
# to check.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A copy holding the file lister, the given README.md and a guide with one heading.
tree() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree/scripts" "$work/tree/docs"
    cp "$here/../../scripts/source-files.sh" "$work/tree/scripts/"
    printf '/build/\n' >"$work/tree/.gitignore"
    printf '# Guide\n\n## The catalogue\n\nBack to the [README](../README.md).\n' \
        >"$work/tree/docs/guide.md"
    printf '%s\n' "$1" >"$work/tree/README.md"
}
check() { python3 "$here/doc_links.py" "$work/tree"; }
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tree 'See [the guide](docs/guide.md#the-catalogue), [docs](docs/) and <https://example.org>.'
out=$(check) || fail "links that lead somewhere were refused: $out"

tree 'See [the guide](docs/gide.md) and [its part](docs/guide.md#the-catalog).'
if out=$(check); then fail "broken links passed: $out"; fi
[[ $out == *"README.md:1: docs/gide.md leads to no file or folder"* ]] ||
    fail "the missing file was not named: $out"
[[ $out == *"README.md:1: docs/guide.md#the-catalog names no heading of docs/guide.md"* ]] ||
    fail "the missing heading was not named: $out"

# A file that .gitignore leaves out is no file of the project: a build's output is not linked.
tree 'The [log](build/log.txt).'
mkdir -p "$work/tree/build" && touch "$work/tree/build/log.txt"
if out=$(check); then fail "a link into an ignored folder passed: $out"; fi

tree 'No links here.'
printf '# Guide\n' >"$work/tree/docs/guide.md"
if out=$(check); then fail "a tree without links passed: $out"; fi
[[ $out == *"nothing to check is a failure"* ]] || fail "it failed otherwise: $out"

rm "$work/tree/README.md" "$work/tree/docs/guide.md"
if out=$(check); then fail "a tree without Markdown passed: $out"; fi
[[ $out == *"nothing to check is a failure"* ]] || fail "it failed otherwise: $out"
echo "doc_links.py: passes good links, names broken ones, fails on nothing"
