#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Resident memory over page switches with a screen reader client listening: the benchmark
# program (page_switch_memory.cpp) on a display and accessibility bus of its own, with
# reader_client.py asking what a reader asks.
# Usage: page_switch_memory.sh PROGRAM [SWITCHES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = --inner ]; then
    shift
    said=$(mktemp)
    /usr/bin/python3 "$here/reader_client.py" >"$said" 2>/dev/null &
    client=$!
    trap 'kill "$client" 2>/dev/null; wait "$client" 2>/dev/null || true; rm -f "$said"' EXIT
    for _ in $(seq 200); do
        grep -q listening "$said" && break
        sleep 0.05
    done
    grep -q listening "$said" || {
        echo "page_switch_memory.sh: the reader client did not start" >&2
        exit 1
    }
    "$@"
    exit
fi
exec bash "$here/../tests/atspi/with_reader_bus.sh" bash "$here/page_switch_memory.sh" --inner "$@"
