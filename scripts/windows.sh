#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# The Windows program and its checks, run on Linux. Builds the static cross Qt once
# (scripts/cross-qt.sh), the host tools (build-win/host), then hullref.exe and its tests with
# MinGW-w64 (build-win/cross), and runs them under Wine: the resources of hullref.exe, the
# catalogue and window suites, and the real program on a virtual screen (it starts and paints;
# a damaged and a short catalogue show their boxes; the links go through the shell; the taskbar
# lists it by the application's title; a screen reader's questions through UI Automation, the
# whole tree in the first prefix through scripts/wine-uia.sh's newer core), all in each of three
# Wine prefixes: build-win/wine-raster, whose fonts folder holds Windows' raster faces as every
# Windows does, build-win/wine, which holds none, and build-win/wine-fonts, which holds every
# face of fonts-wine (Wine's own Tahoma among them) with no substitutes, as WineHQ's builds have
# them. Then the density suite and every
# page again at 120, 144 and 192 dpi, where Tesseract reads their captions. Pictures of every
# page land in build-win/screenshots/PREFIX (and PREFIX/DPI). --bench also times the start-up
# under Wine (in the first prefix). Exits non-zero on any failure.
set -Eeuo pipefail
# A failure names its command, as some steps print nothing of their own: inside a function too
# (-E), with the functions it was called from. Only the script's own shell speaks: a background
# run or a grep fed to a loop may fail as expected, and what they give is checked where used.
name_failure() {
    local status=$?
    [ "$BASHPID" = "$$" ] || return 0
    local callers="${FUNCNAME[*]:1}"
    echo "windows.sh: line ${BASH_LINENO[0]}${callers:+ (in $callers)}: exit $status: $BASH_COMMAND" >&2
}
trap name_failure ERR
cd "$(dirname "$0")/.."
root=$PWD
# shellcheck source=scripts/xvfb.sh
source scripts/xvfb.sh
out=build-win
bench=0
case "${1:-}" in
--bench) bench=1 ;;
"") ;;
*)
    echo "usage: $0 [--bench]" >&2
    exit 2
    ;;
esac

exe=$(bash scripts/cross-build.sh "$out" | tail -1)
# The UI Automation core that a reader's questions go through in the first prefix, from a newer
# Wine (scripts/wine-uia.sh): Wine 8's own deadlocks the program below its window.
HULLREF_WINE_UIA=${HULLREF_WINE_UIA:-$(bash scripts/wine-uia.sh | tail -1)/uiautomationcore.dll}
export HULLREF_WINE_UIA
tests="$root/$out/cross/tests/install/windows"
version=$(sed -n 's/^#define HULLREF_VERSION_TEXT "\(.*\)"$/\1/p' \
    "$out/cross/data/windows/hullref_version.h")
echo "hullref.exe: $(stat -c %s "$exe") bytes, version $version"

# Each prefix's checks are a run of this script of their own; its build finds nothing to do.
if [ -z "${HULLREF_WINE_PREFIX:-}" ]; then
    args=("$@")
    for prefix in wine-raster wine wine-fonts; do
        echo "== Wine prefix $out/$prefix"
        HULLREF_WINE_PREFIX=$prefix bash "$0" "${args[@]}"
        args=()
    done
    exit 0
fi
prefix=$HULLREF_WINE_PREFIX

work=$(mktemp -d)
cleanup() {
    wineserver -k 2>/dev/null || true
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT

echo "== Wine"
# Window titles are read and matched as UTF-8, whatever locale the caller runs in.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
# A Wine prefix of the build's own, without the prompts for Mono and Gecko. Variables meant for
# the program carry the prefix WINE, which Wine takes off (WINEQT_QPA_PLATFORM is QT_QPA_PLATFORM).
export WINEPREFIX="$root/$out/$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
# Every run is bounded: a program that waits for a person (a box nobody answers) must not hang CI.
run() {
    local seconds=$1
    shift
    timeout --kill-after=10 "$seconds" wine "$@"
}
winpath() { printf 'Z:%s' "${1//\//\\}"; }
# Says what went wrong and ends the run.
fail() {
    echo "windows.sh: $*" >&2
    exit 1
}
# A step whose output is kept aside and shown only when it fails.
quiet() {
    local log=$1 status=0
    shift
    "$@" >"$log" 2>&1 || status=$?
    if ((status)); then
        echo "windows.sh: exit $status from: $*" >&2
        tail -n 40 "$log" >&2
    fi
    return "$status"
}

# Debian's Wine never finds its own fonts (fonts-wine): it looks for them in
# /usr/share/wine/../fonts. Without them the faces of dialogs fall back to a serif one: they
# become Liberation Sans, the face the window takes where neither "Microsoft Sans Serif" nor
# Tahoma is installed. Fonts are smoothed as Windows smooths them unless told otherwise, with
# ClearType. The shell opens web and mail addresses with a recorder, which keeps each address as
# the program handed it over. No window manager runs: Wine places, activates and frames the
# windows itself (it would wait 2 s for a manager at every window that closes).
addresses="$tests/addresses.txt"
recorder="\"$(winpath "$tests/record_address.exe")\" %1"
recorder=${recorder//\\/\\\\}
recorder=${recorder//\"/\\\"}
# The prefix of Wine's own faces keeps Wine's own substitutes.
substitutes=
if [ "$prefix" != wine-fonts ]; then
    substitutes='[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"MS Shell Dlg"="Liberation Sans"
"MS Shell Dlg 2"="Liberation Sans"
"Tahoma"="Liberation Sans"'
fi
cat >"$work/settings.reg" <<EOF
REGEDIT4

$substitutes

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:00000060
"FontSmoothing"="2"
"FontSmoothingType"=dword:00000002

[HKEY_CLASSES_ROOT\\https\\shell\\open\\command]
@="$recorder"

[HKEY_CLASSES_ROOT\\mailto\\shell\\open\\command]
@="$recorder"

[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Decorated"="N"
"Managed"="N"
EOF

# The prefix is made and configured without a screen, and its server has ended before the screen
# comes, so that the next process starts Wine's desktop on that screen. A prefix whose making
# failed is made once more from nothing.
prepare_prefix() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        quiet "$work/wineboot.log" timeout 300 wineboot --init || return
    fi
    quiet "$work/regedit.log" run 120 regedit "$(winpath "$work/settings.reg")" || return
    # Every Windows keeps the raster faces, "MS Sans Serif" among them, in its fonts folder, and
    # Marlett, which draws the buttons of the title bars.
    case $prefix in
    wine-raster)
        cp /usr/share/wine/fonts/*.fon /usr/share/wine/fonts/marlett.ttf \
            "$WINEPREFIX/drive_c/windows/Fonts/" || return
        ;;
    wine-fonts) cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" || return ;;
    esac
    quiet "$work/wineserver.log" wineserver --wait
}
if ! prepare_prefix; then
    echo "windows.sh: making the Wine prefix once more, from nothing" >&2
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    prepare_prefix || fail "no Wine prefix could be made"
fi

# A virtual screen for every run that follows.
xvfb_start "$work" 800x600x24 || fail "no virtual screen"

run 120 "$tests/resource_probe.exe" "$(winpath "$exe")" "$version"
# Each suite runs whole in one process, twice, its tests shuffled each time, as ctest's
# ShuffledInOneProcess runs do on Linux: no test may pass only after, or without, another.
seed=$((RANDOM + 1))
shuffled=(--gtest_brief=1 --gtest_shuffle --gtest_repeat=2 --gtest_random_seed="$seed")
echo "the suites shuffled from seed $seed (--gtest_shuffle --gtest_random_seed=$seed replays one)"
run 300 "$tests/catalogue_tests.exe" "${shuffled[@]}"

# The window suite on the offscreen platform, as ctest runs it on Linux. There it reads its fonts
# from a folder, Liberation Sans among them, instead of through the system. The native style draws
# group boxes and the hot tab, and windows are the shell's, only on the Windows platform: the run on
# the screen below checks them.
native="Look.GroupBoxFramesRunThroughTheirTitlesAboveTheContent"
native+=":Look.TheTabUnderThePointerIsHighlighted:Look.TheTaskbarButtonIsTheApplicationsOwnWindows"
native+=":RealBoxes.*"
echo "ui_tests, offscreen:"
WINEQT_QPA_PLATFORM=offscreen WINEQT_QPA_FONTDIR="$(winpath /usr/share/fonts/truetype/liberation)" \
    run 300 "$tests/ui_tests.exe" "${shuffled[@]}" --gtest_filter="-$native"

# Again on the Windows platform, on the virtual screen, with the native style and the system's
# fonts as a player has them, and on a screen of double density.
echo "ui_tests, on the screen:"
run 300 "$tests/ui_tests.exe" "${shuffled[@]}"
WINEQT_SCALE_FACTOR=2 run 300 "$tests/ui_tests.exe" --gtest_brief=1 \
    --gtest_filter="$(cat "$tests/density_tests.txt")"

# The texts the windows and boxes show, from their homes in the sources.
declare -A text
listing=$(run 60 "$tests/window_texts.exe" | tr -d '\r') || fail "window_texts.exe failed"
while IFS='=' read -r name value; do
    text[$name]=$value
done <<<"$listing"
for name in caption title damaged_caption damaged_text damaged_button no_hits_caption no_hits_text \
    short_read negative_seek site_link mail_link; do
    [ -n "${text[$name]:-}" ] || fail "window_texts.exe names no $name:"$'\n'"$listing"
done
caption=${text[caption]}
title=${text[title]}
shots="$root/$out/screenshots/$prefix"
rm -rf "$shots"
mkdir -p "$shots"

# A shown top-level window of this name, its id. The application's own window, which carries the
# taskbar button and bears the title too, is mapped at 1 by 1 pixels and never taken.
sized() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$1\$"); do
        xdotool getwindowgeometry --shell "$id" | grep -q '^WIDTH=1$' && continue
        echo "$id"
        return 0
    done
    return 1
}
# Waits for such a window and prints its id.
window() { wait_for 60 sized "$1"; }

# Every wait below is for a state the script can see (a window mapped, painted or changed, the
# input focus, a file written, the clipboard's text, a process ended): the command given is
# tried ten times a second until it succeeds, for at most SECONDS.
wait_for() {
    local seconds=$1 i
    shift
    for ((i = 0; i < seconds * 10; ++i)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
focused() { [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]; }
picture() { xwd -id "$1" -silent | md5sum; }
changed() { [ "$(picture "$1")" != "$2" ]; }

# Saves a window as a PNG, frame and all: without a window manager Wine draws the frame inside
# the window it maps. A box centres and widens itself once it is framed, so the window is taken
# once its place and size have held for a moment, and the picture comes from the window itself.
shot() {
    local id=$1 file=$2 before now
    now=$(xdotool getwindowgeometry --shell "$id")
    for _ in $(seq 20); do
        sleep 0.2
        before=$now
        now=$(xdotool getwindowgeometry --shell "$id")
        [ "$now" != "$before" ] || break
    done
    xwd -id "$id" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$file"
}

# Colours in a PNG: a painted window has many, an empty one few.
colours() { pngtopnm "$1" | ppmhist -noheader | wc -l; }
# Takes the window's picture until it shows it painted.
painted() { shot "$1" "$2" && [ "$(colours "$2")" -ge 16 ]; }

# The text that a message box copies on Ctrl+C: caption, text and buttons. The box is sent the
# key once it holds the focus; then the clipboard is read until it holds the text expected.
clipboard() { run 60 "$tests/clipboard_text.exe" | tr -d '\r'; }
clipboard_holds() { [ "$(clipboard)" = "$1" ]; }
box_copies() {
    wait_for 30 focused "$1" || return 1
    # A box that has just taken the focus may still miss the key (once in a busy run the clipboard
    # kept the box before's text): the key goes again until the text comes.
    for _ in 1 2 3 4 5; do
        xdotool key --clearmodifiers ctrl+c
        wait_for 3 clipboard_holds "$2" && return 0
    done
    return 1
}

# The recorder holds this many addresses.
recorded() { [ -f "$addresses" ] && [ "$(wc -l <"$addresses")" -ge "$1" ]; }
# No recorder of this run's prefix runs: other runs on the machine start theirs in theirs (the
# bracket keeps grep from finding its own command line).
recorder_ended() {
    local cmdline
    while read -r cmdline; do
        ! grep -qsxzF "WINEPREFIX=$WINEPREFIX" "${cmdline%/cmdline}/environ" || return 1
    done < <(grep -ls 'record_address[.]exe' /proc/[0-9]*/cmdline)
}
# The started program takes the activation, as a browser would; once it has ended, a click on the
# page's empty part gives it back.
regain() {
    wait_for 30 recorder_ended || return 1
    xdotool mousemove --window "$1" 100 150 click 1
    wait_for 10 focused "$1"
}
# The titles of a program's taskbar buttons, by the shell's rule, one a line.
buttons() { run 60 "$tests/taskbar_probe.exe" buttons "$1" | tr -d '\r'; }
# The keyboard is in the window of this caption, as Windows tells: the foreground window, with
# the focus of its thread. Says what it saw either way.
keyboard_in() { run 60 "$tests/focus_probe.exe" "$1" | tr -d '\r'; }

# It starts and paints; the links reach the shell with their addresses.
rm -f "$addresses"
run 120 "$exe" &
program=$!
id=$(window "$caption") || fail "the window did not appear"
wait_for 30 painted "$id" "$shots/window.png" ||
    fail "the window shows $(colours "$shots/window.png") colours: not painted"
echo "the window appeared and painted ($(colours "$shots/window.png") colours)"
# One taskbar button, the application's; the title bar's minimise button and the taskbar button
# minimise and restore the window.
listed=$(buttons hullref.exe)
[ "$listed" = "$title" ] || fail "the taskbar lists:"$'\n'"$listed"
run 60 "$tests/taskbar_probe.exe" minimize "$caption" | tr -d '\r' ||
    fail "minimising and restoring went wrong"
echo "the taskbar lists \"$title\""
# To the About page, then each link by the keyboard.
wait_for 30 focused "$id" || fail "the window never took the input focus"
before=$(picture "$id")
xdotool key ctrl+shift+Tab
wait_for 30 changed "$id" "$before" || fail "Ctrl+Shift+Tab turned to no other page"
xdotool key Tab Return
wait_for 10 recorded 1 || fail "the game's title opened nothing"
regain "$id" || fail "the window did not take the focus back after the first link"
xdotool key Tab Return
wait_for 10 recorded 2 || fail "the credit line opened nothing"
printf '%s\n' "${text[site_link]}" "${text[mail_link]}" >"$work/addresses.expected"
diff -u "$work/addresses.expected" "$addresses" || fail "the links reached the shell otherwise"
echo "both links went through ShellExecuteA with their addresses"
regain "$id" || fail "the window did not take the focus back after the second link"
xdotool key alt+F4
wait "$program" || fail "closing the window ended the program with $?"

# A search without hits shows its box; once it closes, the keyboard is back in the window, on
# the control that had it (the search page's first race, as the page came back before the box),
# and the next Space ticks that race again.
no_hits() {
    local id box expected before
    run 120 "$exe" &
    program=$!
    id=$(window "$caption") || fail "the window did not appear"
    wait_for 30 focused "$id" || fail "the window never took the input focus"
    before=$(picture "$id")
    # To the search page, its five races unticked, then back over the tab row to «Старт!».
    xdotool key ctrl+Tab
    wait_for 30 changed "$id" "$before" || fail "Ctrl+Tab turned to no other page"
    xdotool key Tab space Tab space Tab space Tab space Tab space
    xdotool key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
    box=$(window "${text[no_hits_caption]}") || fail "the search without races showed no box"
    shot "$box" "$shots/no-hits.png"
    expected=$(printf '%s\n' --------------------------- "${text[no_hits_caption]}" \
        --------------------------- "${text[no_hits_text]}" --------------------------- \
        "OK   " ---------------------------)
    box_copies "$box" "$expected" || fail "the no-hits box reads:"$'\n'"$(clipboard)"
    xdotool key Return
    keyboard_in "$caption" || fail "after the no-hits box the keyboard is elsewhere"
    wait_for 30 focused "$id" || fail "after the no-hits box the window has no input focus"
    before=$(picture "$id")
    xdotool key space
    wait_for 10 changed "$id" "$before" || fail "after the no-hits box Space ticked nothing"
    shot "$id" "$shots/no-hits-after.png"
    xdotool key alt+F4
    wait "$program" || fail "closing the window ended the program with $?"
    echo "no hits: \"${text[no_hits_text]}\", then the keyboard back on the first race"
}
no_hits

# What a screen reader gets through UI Automation (uia_probe.exe asks as a reader does, from a
# process of its own): on every page the window's node, served by the program's own provider,
# names it, a window, and the program answers questions out of range and lives on, its keys
# working. Wine 8's uiautomationcore goes no further: its first step below the window deadlocks
# the program (on the program's main thread, where Qt's provider is served, it sends the child's
# node to its provider thread and waits; that thread asks the child's provider for its runtime
# id, which must wait for the main thread). So in the first prefix both the program and the
# probe load Wine 10's uiautomationcore instead, which takes the runtime id before it hands the
# node over: there the probe walks the whole tree and every control must read as
# tests/install/windows/uia/PAGE.txt has it (type, name, value, states, description). Even Wine
# 10's client offers no pattern (Wine leaves its pattern functions unwritten: they end the asking
# process) and no pattern property but Value's read-only flag, so no value, toggle state or cell
# is read.
reader_sees() {
    local id page before listing mode=window
    if [ "$prefix" = wine-raster ]; then
        mode=tree
        cp "$HULLREF_WINE_UIA" "$WINEPREFIX/drive_c/windows/system32/uiautomationcore.dll"
        local -x WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uiautomationcore=n"
        quiet "$work/regsvr32.log" run 60 regsvr32 uiautomationcore.dll ||
            fail "the newer UI Automation core does not register"
    fi
    run 120 "$exe" &
    program=$!
    id=$(window "$caption") || fail "the window did not appear"
    for page in info search results about; do
        wait_for 30 focused "$id" || fail "the window has no input focus on the $page page"
        before=$(picture "$id")
        case $page in
        search) xdotool key ctrl+Tab ;;
        # «Старт!» is the last control before the tab row: all races and types give hits.
        results) xdotool key shift+Tab space ;;
        about) xdotool key ctrl+Tab ;;
        esac
        [ "$page" = info ] || wait_for 30 changed "$id" "$before" ||
            fail "the keys turned to no $page page"
        listing=$(run 120 "$tests/uia_probe.exe" "$mode" "$caption" | tr -d '\r') ||
            fail "UI Automation, $page page:"$'\n'"$listing"
        printf '%s\n' "$listing" >"$shots/uia-$page.txt"
        [ "$(head -n1 <<<"$listing" | cut -f1,2)" = "Window"$'\t'"$caption" ] ||
            fail "UI Automation, $page page: the window's node reads:"$'\n'"$listing"
        # Qt's provider, not the system's stand-in for a window that offers none.
        grep -qx 'uia_probe: provided by Qt: TMainForm, MainForm' <<<"$listing" ||
            fail "UI Automation, $page page: the window's own provider does not answer:"$'\n'"$listing"
        if [ "$mode" = tree ]; then
            diff -u <(grep -v '^#' "$root/tests/install/windows/uia/$page.txt") \
                <(grep -v '^uia_probe: ' <<<"$listing") ||
                fail "UI Automation, $page page: the tree reads otherwise (above)"
        fi
    done
    echo "UI Automation ($mode), every page; the last:"
    printf '    %s\n' "${listing//$'\n'/$'\n'    }"
    wait_for 30 focused "$id" || fail "after UI Automation's questions the window has no focus"
    xdotool key alt+F4
    wait "$program" || fail "after UI Automation's questions the program ended with $?"
}
reader_sees

# A copy with a damaged block shows its box and ends with 1.
size=$(stat -c %s "$exe")
trailer=$(od -An -tu4 -j $((size - 4)) -N4 "$exe" | tr -d ' ')
cp "$exe" "$work/damaged.exe"
printf 'X' | dd of="$work/damaged.exe" bs=1 seek=$((size - trailer)) conv=notrunc status=none
run 120 "$work/damaged.exe" &
program=$!
id=$(window "${text[damaged_caption]}") || fail "the damaged copy showed no box"
shot "$id" "$shots/damaged.png"
listed=$(buttons damaged.exe)
[ "$listed" = "$title" ] || fail "beside the damaged copy's box the taskbar lists:"$'\n'"$listed"
expected=$(printf '%s\n' --------------------------- "${text[damaged_caption]}" \
    --------------------------- "${text[damaged_text]}" --------------------------- \
    "${text[damaged_button]}   " ---------------------------)
box_copies "$id" "$expected" || fail "the damaged copy's box reads:"$'\n'"$(clipboard)"
xdotool key Return
status=0
wait "$program" || status=$?
[ "$status" = 1 ] || fail "the damaged copy ended with $status, not 1"
echo "a damaged block: its box, then the end with 1"

# A copy with a bad trailer shows the read error's box, then the window: a trailer of 4 reads
# beyond its end; one larger than the file sets a position before its start, which Windows
# refuses with its own number, ERROR_NEGATIVE_SEEK.
# A number as the four bytes of a little-endian trailer.
bytes32() {
    printf '%b' "$(printf '\\0%03o' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24)))"
}
read_error() {
    local name=$1 trailer=$2 shown=$3 expected
    cp "$exe" "$work/$name.exe"
    bytes32 "$trailer" | dd of="$work/$name.exe" bs=1 seek=$((size - 4)) conv=notrunc status=none
    run 120 "$work/$name.exe" &
    program=$!
    id=$(window "$title") || fail "the $name copy showed no box"
    shot "$id" "$shots/$name.png"
    expected=$(printf '%s\n' --------------------------- "$title" --------------------------- \
        "$shown" --------------------------- "OK   " ---------------------------)
    box_copies "$id" "$expected" || fail "the $name copy's box reads:"$'\n'"$(clipboard)"
    xdotool key Return
    id=$(window "$caption") || fail "the $name copy's window did not follow its box"
    wait_for 30 painted "$id" "$shots/$name-window.png" ||
        fail "the $name copy's window shows no paint"
    wait_for 30 focused "$id" || fail "the $name copy's window never took the input focus"
    keyboard_in "$caption" || fail "after the $name copy's box the keyboard is elsewhere"
    xdotool key alt+F4
    wait "$program" || fail "the $name copy ended with $?"
    echo "trailer $trailer: \"$shown\" captioned \"$title\", then the window"
}
# The box adds a full stop to the reader's text.
read_error read-error 4 "${text[short_read]}."
read_error negative-seek $((size + 1)) "${text[negative_seek]}."

# Every page, as the native style draws it under Wine.
run 120 "$tests/ui_screenshots.exe" "$(winpath "$shots")"
ls "$shots"

# The density suite and every page at Windows' 125 %, 150 % and 200 %: the prefix's LogPixels,
# which each Wine process reads as it starts. The server ends first, so that its registry is the
# one on disk and no process of the old density lingers.
at_densities() {
    local dpi tests_file
    for dpi in 120 144 192; do
        wineserver -k 2>/dev/null || true
        printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n' \
            "$dpi" >"$work/density.reg"
        quiet "$work/regedit.log" run 120 regedit "$(winpath "$work/density.reg")" ||
            fail "LogPixels $dpi could not be set"
        echo "at $dpi dpi:"
        tests_file=any_density_tests.txt
        ((dpi % 96)) || tests_file=density_tests.txt
        run 300 "$tests/ui_tests.exe" --gtest_brief=1 --gtest_filter="$(cat "$tests/$tests_file")"
        run 120 "$tests/ui_screenshots.exe" "$(winpath "$shots/$dpi")"
    done
}

if ((bench)); then
    echo "== start-up under Wine"
    # The whole process, from Wine's start to the end after the first paint. Wine's server is up
    # already and stays up between runs, as on a desktop where Wine is in use.
    hyperfine -N --style none --warmup 3 --runs 20 --export-csv "$work/startup.csv" \
        "wine $tests/bench_startup_window.exe" "wine $tests/bench_startup_text_floor.exe" \
        "wine $tests/bench_startup_floor.exe" >&2
    median() { awk -F, -v row="$1" 'NR == row { print $4 }' "$work/startup.csv"; }
    ours=$(median 2)
    for floor in "3 text window" "4 bare window"; do
        awk -v a="$ours" -v b="$(median "${floor%% *}")" -v name="${floor#* }" 'BEGIN {
            printf "| hullref.exe under Wine: start-up to the first painted window and out, whole process (median; floor: %s) | %.1f ms | %.1f ms | %.2fx | – |\n",
                   name, a * 1e3, b * 1e3, a / b }'
    done
fi

# The captions read whole at 125 %, 150 % and 200 %, as Tesseract reads each page's picture
# (three times enlarged; one thread, so that it reads the same every run). A word cut or a gap
# inside it reads otherwise. At 100 % the 11-pixel text is too small for Tesseract to read.
read_captions() {
    local dpi page text word list
    local -A words=(
        [info]="Оружие|Артефакты|Вместимость|Вероятность|появления|Время появл."
        [search]="Оружие, не меньше|Артефакты, не меньше|Ремонтный дроид|Генератор защиты"
        [results]="Артефакты|Голодный пенчекряк|Стальная чмыса|Мириада"
        [about]="Программа-справочник|Кварцелинтовен: Велмурины"
    )
    words[info]+="|Генератор поля|Казённые верфи Трантболла"
    for dpi in 120 144 192; do
        for page in info search results about; do
            text=$(pngtopnm "$shots/$dpi/$page.png" | pnmscale 3 | pnmtopng |
                OMP_THREAD_LIMIT=1 tesseract - - -l rus 2>/dev/null | tr '\n' ' ')
            IFS='|' read -ra list <<<"${words[$page]}"
            for word in "${list[@]}"; do
                grep -qiF -- "$word" <<<"$text" ||
                    fail "at $dpi dpi Tesseract reads no «$word» on the $page page: $text"
            done
        done
    done
    echo "Tesseract reads every page's captions at 120, 144 and 192 dpi"
}

# Last, as the start-up above is timed at the designed density.
at_densities
read_captions
