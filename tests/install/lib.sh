#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Shared by the install tests. Exit code 77 tells ctest that a test was skipped.
set -euo pipefail

Skip=77
# shellcheck source=scripts/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"
# Window titles are read and matched as UTF-8, whatever locale the caller runs in.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
MainTitle='Кварцелинтовен - типы кораблей'

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Skips the test unless every named program is on PATH.
require() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "skipped: $tool is not installed"
            exit "$Skip"
        fi
    done
}

# A folder for this test only, removed on exit together with anything started in it.
Temp=$(mktemp -d "${TMPDIR:-/tmp}/hullref-install-XXXXXX")
Pids=()
cleanup() {
    local pid
    for pid in "${Pids[@]}"; do
        own_child "$pid" || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$Temp"
}
trap cleanup EXIT

# Compares the catalogue the program carries with the source tables, byte for byte.
check_catalogue() {
    local program=$1 hullblock=$2 source_dir=$3 out
    out=$(mktemp -d "$Temp/dump-XXXXXX")
    "$hullblock" dump "$program" "$out/base.tsv" "$out/series.tsv" ||
        fail "$program carries no catalogue"
    cmp -s "$out/base.tsv" "$source_dir/data/base_hulls.tsv" ||
        fail "$program carries base hulls other than data/base_hulls.tsv"
    cmp -s "$out/series.tsv" "$source_dir/data/series.tsv" ||
        fail "$program carries series other than data/series.tsv"
}

# Starts a virtual X server of its own (scripts/xvfb.sh), ended with the test.
start_display() {
    require Xvfb xwininfo
    xvfb_start "$Temp" || fail "no virtual screen"
    Pids+=("$XvfbPid")
    export XDG_RUNTIME_DIR="$Temp/runtime"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

# Starts the program and sets WindowTitle to the title of the first window it opens. The
# program opens its main window only once it has loaded its catalogue; a missing or damaged
# catalogue opens a message box with another title instead. Fails if the program ends or
# writes to its error output. The wait is for a window at all: its length decides nothing.
first_window_title() {
    local program=$1 log tries=0 pid windows id
    WindowTitle=""
    log=$(mktemp "$Temp/stderr-XXXXXX")
    QT_QPA_PLATFORM=xcb "$program" 2>"$log" &
    pid=$!
    Pids+=("$pid")
    # Top-level windows of the program carry its class; Qt's helper windows carry none. Only a
    # mapped one counts: until Qt has set its title, a new window is named after the program.
    while [ -z "$WindowTitle" ]; do
        kill -0 "$pid" 2>/dev/null || fail "$program ended: $(cat "$log")"
        ((++tries < 600)) || fail "$program opened no window"
        sleep 0.1
        windows=$(xwininfo -root -children)
        while read -r id; do
            if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
                WindowTitle=$(sed -n "s/^ *$id \"\(.*\)\": (.*/\1/p" <<<"$windows")
                break
            fi
        done < <(sed -n 's/^ *\(0x[0-9a-f]*\) ".*": ("[^"]*" "hullref").*/\1/p' <<<"$windows")
    done
    kill -0 "$pid" 2>/dev/null || fail "$program ended: $(cat "$log")"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    [ ! -s "$log" ] || fail "$program wrote errors: $(cat "$log")"
}

# A copy of the program whose catalogue trailer says there is no block.
damaged_copy() {
    local program=$1 copy=$2 size
    cp "$program" "$copy"
    size=$(stat -c %s "$copy")
    printf '\0\0\0\0' | dd of="$copy" bs=1 seek=$((size - 4)) conv=notrunc status=none
}

# Proves that the program finds its catalogue: its main window opens, while a copy with a
# damaged catalogue, started the same way, opens something else.
check_starts_with_catalogue() {
    local program=$1 damaged
    damaged="$(dirname "$program")/hullref-damaged"
    start_display
    first_window_title "$program"
    [ "$WindowTitle" = "$MainTitle" ] || fail "$program opened '$WindowTitle', not its main window"
    damaged_copy "$program" "$damaged"
    first_window_title "$damaged"
    [ "$WindowTitle" != "$MainTitle" ] || fail "a damaged catalogue still opened the main window"
    echo "a damaged copy opened '$WindowTitle' instead of the main window"
}
