#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Installs the build (stripped) into a temporary prefix and starts the installed program to
# show that it finds the catalogue it carries; InstallKeepsTheCatalogue compares the bytes.
# Usage: installed_program.sh BUILD_DIR
source "$(dirname "$0")/lib.sh"
build=$1
require Xvfb xwininfo

prefix="$Temp/prefix"
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
check_starts_with_catalogue "$prefix/bin/hullref"
echo "the installed program opens its main window"
