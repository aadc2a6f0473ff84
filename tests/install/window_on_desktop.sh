#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# The program on a real X server with a window manager: the taskbar's name for the window is the
# application's title while its frame shows the caption, and the damaged-catalogue box stands
# centred on the screen, frame included.
# Usage: window_on_desktop.sh PROGRAM
source "$(dirname "$0")/lib.sh"
program=$1
require Xvfb xwininfo xprop openbox

start_display
openbox --sm-disable >"$Temp/openbox.log" 2>&1 &
Pids+=($!)
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    ((++tries < 100)) || fail "openbox did not start: $(cat "$Temp/openbox.log")"
    sleep 0.1
done

# Starts a program and sets WindowId to its first top-level window whose name is given.
window_named() {
    local name=$1 tries=0
    shift
    "$@" 2>"$Temp/stderr" &
    Pids+=($!)
    WindowId=""
    while [ -z "$WindowId" ]; do
        ((++tries < 100)) || fail "no window '$name' opened: $(cat "$Temp/stderr")"
        sleep 0.1
        WindowId=$(xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) \"$name\": .*/\1/p" | sed -n 1p)
    done
}

window_named "$MainTitle" env QT_QPA_PLATFORM=xcb "$program"
icon_name=$(xprop -id "$WindowId" _NET_WM_ICON_NAME)
[ "$icon_name" = '_NET_WM_ICON_NAME(UTF8_STRING) = "Кварцелинтовен - типы корпусов"' ] ||
    fail "the taskbar would read: $icon_name"
echo "the taskbar reads the title, the frame the caption"

damaged="$Temp/hullref-damaged"
damaged_copy "$program" "$damaged"
window_named Error env QT_QPA_PLATFORM=xcb "$damaged"
# Where the frame stands once the window manager has framed the box.
read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
tries=0
while :; do
    extents=$(xprop -id "$WindowId" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
    read -r x y w h < <(xwininfo -id "$WindowId" |
        awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
             /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
    if [ -n "$extents" ]; then
        IFS=, read -r left right top bottom <<<"$extents"
        dx=$(((x - left) + (w + left + right) / 2 - screen_w / 2))
        dy=$(((y - top) + (h + top + bottom) / 2 - screen_h / 2))
        ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1)) && break
    fi
    ((++tries < 50)) || fail "the box's frame stands ${dx:-?}, ${dy:-?} pixels off the screen's centre"
    sleep 0.1
done
echo "the damaged-catalogue box stands centred, frame ${left:-0}/${right:-0}/${top:-0}/${bottom:-0}"
