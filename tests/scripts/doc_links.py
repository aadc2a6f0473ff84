#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
"""Every relative link of the project's Markdown files leads to one of its files or folders,
and a link to a heading (#name) to a heading that exists. A tree with no Markdown file, or with
Markdown files but not one link, fails: there would be nothing to check.

Usage: doc_links.py [ROOT]   (the sources' root; by default the one this file is in)
"""

import os
import re
import subprocess
import sys
import unicodedata

# [text](target) and ![alt](target); a title after the target ("...") is allowed.
LINK = re.compile(r"!?\[[^\]]*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
FENCE = re.compile(r"^\s*(```|~~~)")
HEADING = re.compile(r"^#{1,6}\s+(.*?)\s*#*\s*$")


def sources(root):
    """The project's files, as scripts/source-files.sh lists them (git's or, without git, the
    copy's less what .gitignore leaves out)."""
    listing = subprocess.run(
        ["bash", "-c", 'source scripts/source-files.sh && printf "%s\\n" "${sources[@]}"'],
        cwd=root, check=True, capture_output=True, text=True).stdout
    return [line for line in listing.splitlines() if line]


def prose_lines(text):
    """The lines outside fenced code blocks, with code spans blanked out."""
    fenced = False
    for number, line in enumerate(text.splitlines(), 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        if not fenced:
            yield number, re.sub(r"`[^`]*`", "", line)


def slug(heading):
    """A heading's anchor as the usual Markdown renderers make it."""
    heading = re.sub(r"`([^`]*)`", r"\1", heading).strip().lower()
    kept = "".join(c for c in heading
                   if c in " -_" or unicodedata.category(c)[0] in "LN")
    return kept.replace(" ", "-")


def anchors(path):
    with open(path, encoding="utf-8") as f:
        return {slug(m.group(1)) for _, line in prose_lines(f.read())
                if (m := HEADING.match(line))}


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), "..", ".."))
    files = sources(root)
    known = set(files)
    folders = {os.path.dirname(f) for f in files}
    for folder in list(folders):
        while folder:
            folder = os.path.dirname(folder)
            folders.add(folder)
    pages = [f for f in files if f.endswith(".md")]
    if not pages:
        print(f"doc_links: no Markdown file under {root}: nothing to check is a failure")
        return 1
    faults, links = [], 0
    for page in pages:
        with open(os.path.join(root, page), encoding="utf-8") as f:
            text = f.read()
        for number, line in prose_lines(text):
            for target in LINK.findall(line):
                if re.match(r"^[a-z][a-z0-9+.-]*:", target, re.I):
                    continue  # an address (https:, mailto:), not a file of ours
                links += 1
                path, _, anchor = target.partition("#")
                where = f"{page}:{number}: {target}"
                resolved = (os.path.normpath(os.path.join(os.path.dirname(page), path))
                            if path else page)
                if resolved == ".":
                    resolved = ""
                if resolved.startswith(".."):
                    faults.append(f"{where} leads out of the project")
                elif resolved not in known and resolved.rstrip("/") not in folders:
                    faults.append(f"{where} leads to no file or folder of the project")
                elif anchor and (not resolved.endswith(".md") or
                                 anchor not in anchors(os.path.join(root, resolved))):
                    faults.append(f"{where} names no heading of {resolved}")
    if not links:
        print(f"doc_links: {len(pages)} Markdown files and not one link: nothing to check "
              "is a failure")
        return 1
    for fault in faults:
        print(f"doc_links: {fault}")
    print(f"doc_links: {links} links in {len(pages)} Markdown files, {len(faults)} broken")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
