#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Without a display the program says what is missing and how to start it, and exits with
# status 1: not Qt's abort with its advice to reinstall.
# Usage: no_display.sh PROGRAM
source "$(dirname "$0")/lib.sh"
program=$1

# Runs the program in the environment given and checks its status and its error output.
expect_clear_failure() {
    local status=0
    env "$@" "$program" >"$Temp/out" 2>"$Temp/err" || status=$?
    [ "$status" -eq 1 ] || fail "status $status, not 1, with $*: $(cat "$Temp/err")"
    grep -q 'cannot open its window' "$Temp/err" || fail "no reason given with $*: $(cat "$Temp/err")"
    grep -q 'xvfb-run' "$Temp/err" || fail "no way to start it given with $*: $(cat "$Temp/err")"
    ! grep -q 'Reinstalling' "$Temp/err" || fail "Qt's advice to reinstall with $*"
}

expect_clear_failure -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
grep -q 'there is no display' "$Temp/err" || fail "the missing display is not named: $(cat "$Temp/err")"
# A display that does not answer, with the platform chosen by the user.
expect_clear_failure -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY=:4242
grep -q 'DISPLAY=":4242"' "$Temp/err" || fail "the display tried is not named: $(cat "$Temp/err")"
echo "without a display: a plain message and status 1"
