#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Runs reader_questions.py with a Python that has the AT-SPI bindings (the system's; a Python of
# the user's own may lack them). Exit code 77 tells ctest that the questions were skipped.
# Usage: reader_questions.sh PROGRAM
set -euo pipefail
for python in /usr/bin/python3 python3; do
    if "$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
        exec "$python" "$(dirname "$0")/reader_questions.py" "$@"
    fi
done
echo "skipped: no Python with the AT-SPI bindings (python3-gi, gir1.2-atspi-2.0)"
exit 77
