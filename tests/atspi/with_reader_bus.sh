#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Runs a window program where a screen reader can listen, as under no other platform of the
# tests: on a virtual display of its own, on the xcb platform, in a D-Bus session of its own with
# the accessibility bus. No desktop's reader hears the tests. Exit code 77 tells ctest that a
# tool is missing.
# Usage: with_reader_bus.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
launcher=/usr/libexec/at-spi-bus-launcher
if [ "${1:-}" = --inner ]; then
    shift
    "$launcher" --launch-immediately >/dev/null 2>&1 &
    bus=$!
    # The launcher may have ended by itself; under set -e a failing kill here would turn a
    # passing run into a failure.
    trap 'kill "$bus" 2>/dev/null || true; wait "$bus" 2>/dev/null || true' EXIT
    for _ in $(seq 600); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
        sleep 0.05
    done
    status=0
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$@" || status=$?
    [ "$status" = 0 ] || echo "with_reader_bus.sh: $1 ended with $status" >&2
    exit "$status"
fi
for tool in Xvfb xprop dbus-run-session dbus-send "$launcher"; do
    command -v "$tool" >/dev/null || {
        echo "skipped: $tool is not installed"
        exit 77
    }
done
# shellcheck source=scripts/xvfb.sh
source "$(dirname "$0")/../../scripts/xvfb.sh"
dir=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$dir"' EXIT
# (xvfb_start starts another server where one answers with a display that takes no connection.)
xvfb_start "$dir" || {
    echo "with_reader_bus.sh: no virtual screen" >&2
    exit 1
}
status=0
env -u AT_SPI_BUS_ADDRESS HOME="$dir" XDG_RUNTIME_DIR="$dir" \
    GSETTINGS_BACKEND=memory dbus-run-session -- bash "$0" --inner "$@" 2>&1 |
    grep -v 'Failed to set fd limit' || status=${PIPESTATUS[0]}
[ "$status" = 0 ] || echo "with_reader_bus.sh: the session ended with $status" >&2
exit "$status"
