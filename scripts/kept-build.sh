# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts that build into a cache outside the checkout (cross-qt.sh, wine-uia.sh).
# An entry is a folder whose stamp, .complete, is written last, so that an interrupted build is
# never taken for a kept one; one run at a time builds an entry, another waits and takes it.

# Prints PREFIX and succeeds where it holds a whole build. NAME names the script in what it says.
# Usage: kept_build NAME PREFIX
kept_build() {
    [ -f "$2/.complete" ] || return 1
    echo "$1: kept build $2" >&2
    echo "$2"
}

# Holds PREFIX's lock (descriptor 9) for the rest of the script, once no other run builds it.
# Usage: lock_build NAME PREFIX
lock_build() {
    exec 9>"$2.lock"
    if ! flock -n 9; then
        echo "$1: waiting for another run that builds $2" >&2
        flock 9
    fi
}

# Stamps PREFIX's build whole and prints it.
# Usage: finish_build PREFIX
finish_build() {
    touch "$1/.complete"
    echo "$1"
}
