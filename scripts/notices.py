#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
"""The third-party notices of hullref.exe, from what its link took in.

Reads the linker's map of hullref.exe (-Wl,-Map), the unpacked Debian source of the Qt that the
cross Qt was built from, and Debian's copyright files of the MinGW-w64 and GCC packages whose
files the link took; writes into OUT:
  NOTICES.txt      every component linked in: name, version, licence, copyright, licence file
  LICENSES/        the licence texts that NOTICES.txt names, each in full
  ЛИЦЕНЗИИ.txt     the short Russian summary, from TEMPLATE (@COMPONENTS@, @QT@)
A Qt component is linked when an object the link took from a Qt library was compiled from one of
its files or includes one, directly or through other files. The output depends only on its inputs.

Usage: notices.py MAP QT_SOURCE QT_VERSION PROJECT_ROOT TEMPLATE OUT
"""
import collections
import json
import os
import re
import subprocess
import sys

# What the preprocessor knows of the Windows build, as far as Qt's sources ask it: the rest of
# a condition, and any comparison, leave it unknown, and an include under it counts.
TRUE_MACROS = {"Q_OS_WIN", "Q_OS_WIN32", "Q_OS_WIN64", "_WIN32", "_WIN64", "WIN32", "__MINGW32__",
               "__MINGW64__", "Q_CC_GNU", "Q_CC_MINGW", "__GNUC__", "__cplusplus",
               "Q_PROCESSOR_X86", "Q_PROCESSOR_X86_64", "__x86_64__"}
FALSE_MACROS = {"Q_OS_DARWIN", "Q_OS_MAC", "Q_OS_MACOS", "Q_OS_OSX", "Q_OS_IOS", "Q_OS_TVOS",
                "Q_OS_WATCHOS", "Q_OS_VISIONOS", "Q_OS_UNIX", "Q_OS_LINUX", "Q_OS_ANDROID",
                "Q_OS_WASM", "Q_OS_QNX", "Q_OS_VXWORKS", "Q_OS_INTEGRITY", "Q_OS_HURD",
                "Q_OS_FREEBSD", "Q_OS_NETBSD", "Q_OS_OPENBSD", "Q_OS_SOLARIS", "Q_OS_HPUX",
                "Q_OS_AIX", "Q_OS_CYGWIN", "Q_OS_WINRT", "Q_OS_BSD4", "Q_OS_DARWIN64",
                "__APPLE__", "__linux__", "__ANDROID__", "__EMSCRIPTEN__", "Q_CC_MSVC",
                "_MSC_VER", "Q_CC_CLANG", "__clang__", "Q_PROCESSOR_ARM", "__ARM_NEON__",
                "__ARM_NEON", "__aarch64__", "QT_BOOTSTRAPPED"}
CONDITION = re.compile(r"^\s*#\s*(if|ifdef|ifndef|elif|else|endif)\b(.*)$")
CROSS_LIB = re.compile(r"/(?:lib|plugins/[^/]+)/(lib(Qt6\w+|q\w+)\.a)$")
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".inc", ".macros", ".mm")
# Parts of the Qt tree that no library of the program is built from.
NOT_LINKED = ("tests/", "examples/", "cmake/", "util/", "coin/", "qmake/", "debian/")


def fail(text):
    sys.exit(f"notices.py: {text}")


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def linked_inputs(map_path):
    """The archive members the link took, as (archive path, member), and the loose objects."""
    members, loose, section = set(), set(), None
    with open(map_path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("Archive member included"):
                section = "archive"
            elif line.startswith(("Discarded input sections", "Allocating common symbols",
                                  "Memory Configuration")):
                section = None
            elif section == "archive":
                m = re.match(r"^(\S+\.a)\((.+)\)\s*$", line)
                if m:
                    members.add((os.path.normpath(m.group(1)), m.group(2)))
            if line.startswith("LOAD ") and not line.rstrip().endswith(".a"):
                loose.add(os.path.normpath(line[5:].strip()))
    if not members:
        fail(f"{map_path} lists no archive member: not a map of GNU ld")
    return members, loose


class Configuration:
    """The cross Qt's configuration headers: each feature on or off, and the QT_NO_ macros."""

    def __init__(self, prefix):
        self.features, self.defined = {}, set()
        for folder, _, names in os.walk(os.path.join(prefix, "include")):
            for name in sorted(names):
                if name.endswith(("-config.h", "-config_p.h")):
                    text = read(os.path.join(folder, name))
                    for m in re.finditer(r"#define QT_FEATURE_(\w+) (-?1)\b", text):
                        self.features[m.group(1)] = m.group(2) == "1"
                    self.defined |= set(re.findall(r"#define (QT_NO_\w+)", text))
        if not self.features:
            fail(f"{prefix} holds no Qt configuration headers")

    def macro(self, name):
        if name in TRUE_MACROS or name in self.defined:
            return True
        if name in FALSE_MACROS:
            return False
        return None


def truth(condition, feature):
    """A preprocessor condition: True, False or None (not known)."""
    text = re.sub(r"/\*.*?\*/|//.*", "", condition)
    if re.search(r"==|!=|<|>|__has_include|[-+*/%]", text):
        return None

    def value(m):
        name = m.group(1) or m.group(2)
        if m.group(0).startswith("QT_CONFIG"):
            v = feature.features.get(name)
        else:
            v = feature.macro(name)
        return {True: " T ", False: " F ", None: " U "}[v]

    text = re.sub(r"QT_CONFIG\s*\(\s*(\w+)\s*\)|defined\s*\(?\s*(\w+)\s*\)?", value, text)
    text = re.sub(r"\b0\b", " F ", re.sub(r"\b[1-9][0-9]*[uUlL]*\b", " T ", text))
    text = re.sub(r"\b(?![TFU]\b)[A-Za-z_]\w*\b", " U ", text)
    text = re.sub(r"\s+", "", text)
    if not re.fullmatch(r"(?:\|\||&&|!|\(|\)|[TFU])+", text):
        return None
    tokens = re.findall(r"\|\||&&|!|\(|\)|[TFU]", text)
    pos = 0

    def primary():
        nonlocal pos
        tok = tokens[pos] if pos < len(tokens) else None
        pos += 1
        if tok == "!":
            v = primary()
            return None if v is None else not v
        if tok == "(":
            v = disjunction()
            pos += 1
            return v
        return {"T": True, "F": False}.get(tok)

    def conjunction():
        nonlocal pos
        v = primary()
        while pos < len(tokens) and tokens[pos] == "&&":
            pos += 1
            w = primary()
            v = False if v is False or w is False else (None if v is None or w is None else True)
        return v

    def disjunction():
        nonlocal pos
        v = conjunction()
        while pos < len(tokens) and tokens[pos] == "||":
            pos += 1
            w = conjunction()
            v = True if v is True or w is True else (None if v is None or w is None else False)
        return v

    try:
        return disjunction()
    except IndexError:
        return None


def includes(text, feature):
    """The files a source includes where the Windows build may compile the include."""
    stack = []  # per open #if: (this branch's truth, whether an earlier branch was taken)
    out = []
    for line in text.splitlines():
        m = CONDITION.match(line)
        if m:
            kind, rest = m.groups()
            if kind in ("if", "ifdef", "ifndef"):
                v = truth(rest if kind == "if" else f"defined({rest.strip()})", feature)
                v = (None if v is None else not v) if kind == "ifndef" else v
                stack.append((v, v))
            elif stack and kind == "elif":
                _, before = stack[-1]
                v = False if before is True else truth(rest, feature)
                if before is None and v is not False:
                    v = None
                stack[-1] = (v, True if before is True or v is True else
                             (None if before is None or v is None else False))
            elif stack and kind == "else":
                _, before = stack[-1]
                v = None if before is None else not before
                stack[-1] = (v, True)
            elif stack and kind == "endif":
                stack.pop()
            continue
        if any(v is False for v, _ in stack):
            continue
        m = INCLUDE_LINE.match(line)
        if m:
            out.append(m.group(1))
    return out


class QtTree:
    def __init__(self, root, feature):
        self.root = root
        self.feature = feature
        self.files = []
        for folder, dirs, names in os.walk(root):
            dirs.sort()
            rel = os.path.relpath(folder, root)
            rel = "" if rel == "." else rel + "/"
            if rel.startswith(NOT_LINKED):
                dirs[:] = []
                continue
            self.files += [rel + n for n in sorted(names)]
        self.fileset = set(self.files)
        self.by_name = collections.defaultdict(list)
        for path in self.files:
            self.by_name[os.path.basename(path)].append(path)

    def resolve(self, including, name):
        """The tree's files that an include of NAME from INCLUDING may mean."""
        near = os.path.normpath(os.path.join(os.path.dirname(including), name))
        if near in self.fileset:
            return [near]
        tail = "/" + name.lstrip("./")
        candidates = self.by_name.get(os.path.basename(name), [])
        exact = [p for p in candidates if ("/" + p).endswith(tail)]
        return exact or candidates

    def reached(self, objects):
        """The sources of the objects (by their names, as CMake names them) and every file they
        include, directly or through others."""
        pending = []
        for obj in objects:
            pending += self.by_name.get(obj[:-len(".obj")] if obj.endswith(".obj") else obj, [])
        seen = set(pending)
        while pending:
            path = pending.pop()
            if not path.endswith(SOURCE_SUFFIXES) and "." in os.path.basename(path):
                continue
            try:
                text = read(os.path.join(self.root, path))
            except OSError:
                continue
            for name in includes(text, self.feature):
                for target in self.resolve(path, name):
                    if target not in seen:
                        seen.add(target)
                        pending.append(target)
        return seen


def attributions(tree):
    """Every entry of the tree's qt_attribution.json files that a library may carry."""
    for path in tree.files:
        if os.path.basename(path) != "qt_attribution.json":
            continue
        folder = os.path.dirname(path)
        data = json.loads(read(os.path.join(tree.root, path)), strict=False)
        for entry in data if isinstance(data, list) else [data]:
            if set(entry.get("QtParts", ["libs"])) & {"libs"}:
                yield folder, entry


def covered(folder, entry):
    """The paths (files or folders) of the tree an entry speaks for."""
    if "Files" in entry:
        names = re.split(r"[\s,]+", entry["Files"].strip())
    elif "Path" in entry:
        names = [entry["Path"]]
    else:
        names = [""]
    return [os.path.normpath(os.path.join(folder, n)) for n in names if n is not None]


def licence_files(folder, entry):
    names = entry.get("LicenseFiles") or ([entry["LicenseFile"]] if entry.get("LicenseFile")
                                          else [])
    return [os.path.normpath(os.path.join(folder, n)) for n in names]


def normalised(text):
    return " ".join(text.split())


def dpkg_packages(paths):
    """The Debian package of each file."""
    real = {p: os.path.realpath(p) for p in paths}
    out = subprocess.run(["dpkg-query", "-S"] + sorted(set(real.values())), capture_output=True,
                         text=True)
    owner = {}
    for line in out.stdout.splitlines():
        package, _, path = line.partition(": ")
        owner[path.strip()] = package.split(":")[0].strip()
    for p, r in real.items():
        if r not in owner:
            fail(f"no Debian package holds {p}, which the link took")
    return {p: owner[r] for p, r in real.items()}


def dpkg_version(package):
    return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True,
                          text=True, check=True).stdout


def qt_release(qt_source):
    m = re.search(r'QT_REPO_MODULE_VERSION "([^"]+)"', read(os.path.join(qt_source, ".cmake.conf")))
    return m.group(1) if m else fail(f"{qt_source}/.cmake.conf names no Qt version")


def qt_copyright(qt_source):
    """The copyright of Qt's own files, as Debian's copyright file of the source gives it."""
    path = os.path.join(qt_source, "debian", "copyright")
    if os.path.isfile(path):
        m = re.search(r"^Files: \*\nCopyright: (.+?)\n(?=\S)", read(path), re.M | re.S)
        if m:
            return " ".join(m.group(1).split()) + " and other contributors"
    return "The Qt Company Ltd. and other contributors"


def qt_notice(qt_source, qt_version, libraries, standard):
    own = qt_version.startswith("own-")
    source = ("a qt6-base tree of one's own (HULLREF_QT_SOURCE of scripts/cross-qt.sh)" if own
              else f"the qt6-base source package of Debian 12, version {qt_version}")
    rule = "=" * 78
    return [rule, f"Qt {qt_release(qt_source)} (qt6-base {qt_version})", rule,
            "Linked: " + ", ".join(libraries),
            f"Copyright: {qt_copyright(qt_source)}",
            "Licence: LGPL-3.0-only, which adds its permissions to the GPL-3.0-only",
            f"Licence texts: {standard('LGPL-3.0-only')}, {standard('GPL-3.0-only')}",
            f"Source: {source}",
            "Relinking: ЛИЦЕНЗИИ.txt says how to build hullref.exe against a changed Qt.", ""]


def main():
    if len(sys.argv) != 7:
        fail(__doc__.split("Usage: ")[1].strip())
    map_path, qt_source, qt_version, project, template, out = sys.argv[1:]
    members, loose = linked_inputs(map_path)
    cores = [a for a, _ in members if a.endswith("/lib/libQt6Core.a")]
    if not cores:
        fail(f"{map_path} shows nothing taken from a Qt Core library")
    tree = QtTree(qt_source, Configuration(os.path.dirname(os.path.dirname(cores[0]))))
    licences_dir = os.path.join(out, "LICENSES")
    os.makedirs(licences_dir, exist_ok=True)
    texts = {}  # normalised text -> file name in LICENSES/

    def licence(name, text):
        """Writes a licence text once; the name it goes by in LICENSES/."""
        key = normalised(text)
        if key not in texts:
            texts[key] = name
            with open(os.path.join(licences_dir, name), "w", encoding="utf-8") as f:
                f.write(text if text.endswith("\n") else text + "\n")
        return "LICENSES/" + texts[key]

    # Qt's libraries and plugins, and what the link took from each.
    qt_objects = collections.defaultdict(set)
    runtime = collections.defaultdict(set)  # Debian package -> files of it the link took
    system = sorted({a for a, _ in members if a.startswith("/usr/")} |
                    {o for o in loose if o.startswith("/usr/")})
    owner = dpkg_packages(system)
    for archive, member in sorted(members):
        m = CROSS_LIB.search(archive)
        if m and not archive.startswith("/usr/"):
            qt_objects[m.group(1)].add(member)
    for path in system:
        runtime[owner[path]].add(os.path.basename(path))
    if not qt_objects:
        fail(f"{map_path} shows nothing taken from a Qt library")

    reached = tree.reached(sorted({m for ms in qt_objects.values() for m in ms}))
    # A folder counts as reached when a file in it, at any depth, is.
    for path in list(reached):
        while path:
            path = os.path.dirname(path)
            reached.add(path)
    components = [(folder, entry) for folder, entry in attributions(tree)
                  if any(p in reached for p in covered(folder, entry))]
    components.sort(key=lambda c: (c[1].get("Name", c[1]["Id"]).lower(), c[1]["Id"]))

    qt_licences = os.path.join(qt_source, "LICENSES")

    def standard(spdx):
        return licence(spdx + ".txt", read(os.path.join(qt_licences, spdx + ".txt")))

    lines = ["Third-party software in hullref.exe", "",
             "hullref.exe is built from hullref's sources (the MIT licence: LICENSES/MIT.txt) and",
             "carries, statically linked, the parts of Qt, of the MinGW-w64 runtime and of GCC's",
             "runtime libraries listed here, each with its licence. The list is made from the",
             "linker's record of what it took into hullref.exe.", ""]
    licence("MIT.txt", read(os.path.join(project, "LICENSE")))
    summary = []

    lines += qt_notice(qt_source, qt_version, sorted(qt_objects), standard)
    summary.append(f"  Qt {qt_release(qt_source)} — LGPL-3.0-only")

    spdx_texts = {os.path.splitext(n)[0] for n in os.listdir(qt_licences)}
    for folder, entry in components:
        name = entry.get("Name", entry["Id"])
        version = entry.get("Version")
        title = f"{name} {version}" if version else name
        lines += ["-" * 78, f"{title} (Qt's {entry['Id']}, in {folder})"]
        for key in ("Homepage", "Description"):
            if entry.get(key):
                lines.append(f"{key}: {entry[key]}")
        ident = entry.get("LicenseId") or "none"
        lines.append(f"Licence: {entry.get('License', ident)} ({ident})")
        own_files = licence_files(folder, entry)
        files = [licence(f"Qt-3rdparty-{entry['Id']}.txt",
                         "\n".join(read(os.path.join(qt_source, p)) for p in own_files))
                 ] if own_files else []
        for token in re.findall(r"[A-Za-z0-9.+-]+", ident):
            spdx = {"GPL-2.0": "GPL-2.0-only", "GPL-3.0": "GPL-3.0-only"}.get(token, token)
            if spdx in spdx_texts:
                files.append(standard(spdx))
        if files:
            lines.append("Licence texts: " + ", ".join(files))
        if entry.get("Copyright"):
            lines += ["Copyright:"] + ["  " + c.strip()
                                       for c in entry["Copyright"].splitlines() if c.strip()]
        lines.append("")
        summary.append(f"  {title} — {entry.get('LicenseId') or entry.get('License', ident)}")

    common = "/usr/share/common-licenses/"
    seen_copyrights = {}
    for package in sorted(runtime):
        path = f"/usr/share/doc/{package}/copyright"
        if not os.path.isfile(path):
            fail(f"Debian's package {package} has no {path}")
        text = read(path)
        file_name = seen_copyrights.get(normalised(text))
        if file_name is None:
            file_name = licence(f"Debian-{package}-copyright.txt", text)
            seen_copyrights[normalised(text)] = file_name
        referenced = sorted({os.path.realpath(common + n.rstrip("."))
                             for n in re.findall(re.escape(common) + r"([A-Za-z0-9.+-]+)", text)})
        refs = [licence(os.path.basename(r) + ".txt", read(r))
                for r in referenced if os.path.isfile(r)]
        gcc = package.startswith(("gcc", "g++"))
        what = "GCC's runtime libraries" if gcc else "MinGW-w64"
        lines += ["-" * 78, f"{what}: Debian's package {package} {dpkg_version(package)}",
                  "Linked: " + ", ".join(sorted(runtime[package])),
                  f"Copyright and licences: {file_name} (Debian's copyright file of the package)"]
        if refs:
            lines.append("Licence texts it names: " + ", ".join(sorted(set(refs))))
        lines.append("")
        summary.append(f"  {'Библиотеки времени выполнения GCC' if gcc else 'MinGW-w64'} "
                       f"(пакет Debian {package}) — {file_name}")

    with open(os.path.join(out, "NOTICES.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    with open(os.path.join(out, "ЛИЦЕНЗИИ.txt"), "w", encoding="utf-8") as f:
        f.write(read(template).replace("@COMPONENTS@", "\n".join(dict.fromkeys(summary)))
                .replace("@QT@", qt_version))


if __name__ == "__main__":
    main()
