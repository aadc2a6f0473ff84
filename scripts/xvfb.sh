# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts and tests that need a virtual screen.

# Starts a virtual X server on a display it picks itself (-displayfd), so that runs side by side
# never race for one, and waits for its answer: exports DISPLAY and sets XvfbPid, which the
# caller ends (xvfb_stop). FOLDER takes the server's log. Fails, with the server's own words, when the server
# ends or stays silent for 30 s.
# Usage: xvfb_start FOLDER [WIDTHxHEIGHTxDEPTH]
xvfb_start() {
    local folder=$1 screen=${2:-1024x768x24} answer="" fifo
    fifo=$(mktemp -u "$folder/xvfb-XXXXXX")
    mkfifo "$fifo" || return
    # The server writes its display's number and a new line once it takes connections. The pipe
    # blocks neither side for long: this shell opens it to read at once, and the end of the
    # server (or a failed start) closes it, which ends the read.
    Xvfb -displayfd 3 -nolisten tcp -screen 0 "$screen" 3>"$fifo" >"$folder/xvfb.log" 2>&1 &
    XvfbPid=$!
    read -r -t 30 answer <"$fifo" || true
    rm -f "$fifo"
    if [[ ! $answer =~ ^[0-9]+$ ]]; then
        kill "$XvfbPid" 2>/dev/null || true
        wait "$XvfbPid" 2>/dev/null || true
        echo "Xvfb gave no display: $(cat "$folder/xvfb.log")" >&2
        return 1
    fi
    export DISPLAY=":$answer"
}

# Whether PID is a child of this shell: once a child has ended, its number may soon name another
# process on a busy machine, which no kill of this shell's may reach.
own_child() {
    local stat parent
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    read -r _ parent _ <<<"${stat##*) }"
    [ "$parent" = "$$" ]
}

# Ends the server that xvfb_start started, if it still runs.
xvfb_stop() {
    if [ -n "${XvfbPid:-}" ] && own_child "$XvfbPid"; then
        kill "$XvfbPid" 2>/dev/null || true
        wait "$XvfbPid" 2>/dev/null || true
    fi
}
