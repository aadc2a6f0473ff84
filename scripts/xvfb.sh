# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts and tests that need a virtual screen.

# Starts a virtual X server on a display it picks itself (-displayfd), so that runs side by side
# never race for one, waits for its answer and for a client to connect: exports DISPLAY and sets
# XvfbPid, which the caller ends (xvfb_stop). FOLDER takes the server's log. Servers that start
# side by side now and then answer with a display that takes no connection: such a server is
# ended and another started, five times at most. Fails with the server's and the client's own
# words when none takes one.
# Usage: xvfb_start FOLDER [WIDTHxHEIGHTxDEPTH]
xvfb_start() {
    local folder=$1 screen=${2:-1024x768x24} answer fifo start
    for start in 1 2 3 4 5; do
        answer=""
        rm -f "$folder/xdpyinfo.log"
        fifo=$(mktemp -u "$folder/xvfb-XXXXXX")
        mkfifo "$fifo" || return
        # The server writes its display's number and a new line once it listens. The pipe blocks
        # neither side for long: this shell opens it to read at once, and the end of the server
        # (or a failed start) closes it, which ends the read.
        Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "$screen" 3>"$fifo" \
            >"$folder/xvfb.log" 2>&1 &
        XvfbPid=$!
        read -r -t 30 answer <"$fifo" || true
        rm -f "$fifo"
        if [[ $answer =~ ^[0-9]+$ ]] &&
            DISPLAY=":$answer" timeout 10 xdpyinfo >/dev/null 2>"$folder/xdpyinfo.log"; then
            export DISPLAY=":$answer"
            return 0
        fi
        xvfb_stop
        if [ -n "$answer" ]; then
            echo "xvfb_start: start $start: display :$answer took no connection" >&2
        else
            echo "xvfb_start: start $start: the server gave no display" >&2
        fi
    done
    echo "Xvfb: $(cat "$folder/xvfb.log")" >&2
    [ ! -s "$folder/xdpyinfo.log" ] || echo "xdpyinfo: $(cat "$folder/xdpyinfo.log")" >&2
    return 1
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
