#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
"""Every question a screen reader may ask, with indexes and offsets outside what it asks about.

Usage: reader_questions.py PROGRAM

Starts a virtual X server, a D-Bus session with the accessibility bus and the program, runs a
search so that the results table is filled, then asks every object of the window every Table,
Text, EditableText, Action, Value, Selection and Accessible question of the table below with
indexes and offsets outside it (-1, the count, far beyond). Each answer may be a value or an
error; the program must live and answer after every one. Before that it checks what the
captioned fields and the drop-down lists are named by. A question that ends the program is
named, and the program is started again for the rest. Exits 77 (skipped) when a tool is
missing.
"""

import os
import warnings
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
import virtual_screen  # noqa: E402

SKIP = 77
# libatspi marks some of the questions deprecated; a reader may still ask them.
warnings.simplefilter("ignore", DeprecationWarning)
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
TOOLS = ["Xvfb", "xprop", "dbus-run-session", "dbus-send"]
START_SEARCH = "Старт!"
FAR = 1 << 30

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError):
    Atspi = None


def missing_tool():
    for tool in TOOLS:
        if not shutil.which(tool):
            return tool
    if not os.access(BUS_LAUNCHER, os.X_OK):
        return BUS_LAUNCHER
    if Atspi is None:
        return "the AT-SPI bindings for Python (python3-gi, gir1.2-atspi-2.0)"
    return None


def wait_for(what, predicate, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if predicate():
            return
        time.sleep(0.05)
    raise SystemExit(f"FAIL: {what}")


def beyond(count):
    """Indexes outside 0 .. count - 1."""
    return [-1, count, FAR]


def offsets(count):
    """Offsets outside a text of count characters (-1 stands for its end, and is asked too)."""
    return [-2, -1, count + 1, FAR, -FAR]


BOUNDARIES = [
    Atspi.TextBoundaryType.CHAR,
    Atspi.TextBoundaryType.WORD_START,
    Atspi.TextBoundaryType.SENTENCE_START,
    Atspi.TextBoundaryType.LINE_START,
] if Atspi else []
GRANULARITIES = [
    Atspi.TextGranularity.CHAR,
    Atspi.TextGranularity.WORD,
    Atspi.TextGranularity.SENTENCE,
    Atspi.TextGranularity.LINE,
    Atspi.TextGranularity.PARAGRAPH,
] if Atspi else []
SCREEN = Atspi.CoordType.SCREEN if Atspi else None


def count_or(call, fallback):
    try:
        return call()
    except GLib.Error:
        return fallback


def table_questions(o):
    rows = count_or(lambda: Atspi.Table.get_n_rows(o), 0)
    cols = count_or(lambda: Atspi.Table.get_n_columns(o), 0)
    children = count_or(o.get_child_count, 0)
    T = Atspi.Table
    for r in beyond(rows):
        for c in [0] + beyond(cols):
            for name in ("get_accessible_at", "get_index_at", "get_row_extent_at",
                         "get_column_extent_at", "is_selected"):
                yield f"Table.{name}({r}, {c})", (lambda n=name, r=r, c=c: getattr(T, n)(o, r, c))
    for r in [0] + beyond(rows):
        for c in beyond(cols):
            for name in ("get_accessible_at", "get_index_at", "get_row_extent_at",
                         "get_column_extent_at", "is_selected"):
                yield f"Table.{name}({r}, {c})", (lambda n=name, r=r, c=c: getattr(T, n)(o, r, c))
    for r in beyond(rows):
        for name in ("get_row_header", "get_row_description", "is_row_selected",
                     "add_row_selection", "remove_row_selection"):
            yield f"Table.{name}({r})", (lambda n=name, r=r: getattr(T, n)(o, r))
    for c in beyond(cols):
        for name in ("get_column_header", "get_column_description", "is_column_selected",
                     "add_column_selection", "remove_column_selection"):
            yield f"Table.{name}({c})", (lambda n=name, c=c: getattr(T, n)(o, c))
    for i in beyond(max(children, rows * cols)):
        for name in ("get_row_at_index", "get_column_at_index", "get_row_column_extents_at_index"):
            yield f"Table.{name}({i})", (lambda n=name, i=i: getattr(T, n)(o, i))


def text_questions(o):
    # Not asked: the bounded ranges, whose answer Qt 6.4's bridge cannot send (the reader waits
    # for its time-out, whatever the range).
    if "Text" not in count_or(o.get_interfaces, []):
        return
    T = Atspi.Text
    length = count_or(lambda: T.get_character_count(o), 0)
    selections = count_or(lambda: T.get_n_selections(o), 0)
    outside = offsets(length)
    for a in outside:
        for b in [0, length] + outside:
            yield f"Text.get_text({a}, {b})", lambda a=a, b=b: T.get_text(o, a, b)
            # Qt's bridge asks for every character of a range: far is not that far here.
            near_a, near_b = (max(-100, min(x, length + 100)) for x in (a, b))
            yield f"Text.get_range_extents({near_a}, {near_b})", (
                lambda a=near_a, b=near_b: T.get_range_extents(o, a, b, SCREEN))
        for boundary in BOUNDARIES:
            for name in ("get_text_at_offset", "get_text_before_offset", "get_text_after_offset"):
                yield f"Text.{name}({a}, {boundary.value_nick})", (
                    lambda n=name, a=a, b=boundary: getattr(T, n)(o, a, b))
        for granularity in GRANULARITIES:
            yield f"Text.get_string_at_offset({a}, {granularity.value_nick})", (
                lambda a=a, g=granularity: T.get_string_at_offset(o, a, g))
        for name in ("get_character_at_offset", "set_caret_offset", "get_text_attributes",
                     "get_attribute_run_false"):
            if name == "get_attribute_run_false":
                yield f"Text.get_attribute_run({a})", lambda a=a: T.get_attribute_run(o, a, False)
            else:
                yield f"Text.{name}({a})", lambda n=name, a=a: getattr(T, n)(o, a)
        yield f"Text.get_character_extents({a})", lambda a=a: T.get_character_extents(o, a, SCREEN)
        yield f"Text.get_text_attribute_value({a})", (
            lambda a=a: T.get_text_attribute_value(o, a, "font-family"))
        yield f"Text.add_selection({a}, {length})", lambda a=a: T.add_selection(o, a, length)
        yield f"Text.set_selection(0, {a}, {a})", lambda a=a: T.set_selection(o, 0, a, a)
    for i in beyond(selections):
        yield f"Text.get_selection({i})", lambda i=i: T.get_selection(o, i)
        yield f"Text.set_selection({i}, 0, 1)", lambda i=i: T.set_selection(o, i, 0, 1)
        yield f"Text.remove_selection({i})", lambda i=i: T.remove_selection(o, i)
    yield "Text.get_offset_at_point(-FAR, -FAR)", (
        lambda: T.get_offset_at_point(o, -FAR, -FAR, SCREEN))
    E = Atspi.EditableText
    for a in outside:
        yield f"EditableText.insert_text({a})", lambda a=a: E.insert_text(o, a, "x", 1)
        for b in [0, length] + outside:
            yield f"EditableText.delete_text({a}, {b})", lambda a=a, b=b: E.delete_text(o, a, b)
            yield f"EditableText.copy_text({a}, {b})", lambda a=a, b=b: E.copy_text(o, a, b)


def action_questions(o):
    A = Atspi.Action
    actions = count_or(lambda: A.get_n_actions(o), 0)
    for i in beyond(actions):
        for name in ("do_action", "get_action_name", "get_action_description",
                     "get_key_binding", "get_localized_name"):
            yield f"Action.{name}({i})", lambda n=name, i=i: getattr(A, n)(o, i)


def value_questions(o):
    # libatspi itself aborts on setting the value of an object without one.
    if "Value" not in count_or(o.get_interfaces, []):
        return
    V = Atspi.Value
    for name in ("get_current_value", "get_minimum_value", "get_maximum_value",
                 "get_minimum_increment"):
        yield f"Value.{name}()", lambda n=name: getattr(V, n)(o)
    for v in (-1e300, 1e300, float("nan")):
        yield f"Value.set_current_value({v})", lambda v=v: V.set_current_value(o, v)


def selection_questions(o):
    S = Atspi.Selection
    children = count_or(o.get_child_count, 0)
    for i in beyond(children):
        for name in ("select_child", "deselect_child", "is_child_selected",
                     "get_selected_child", "deselect_selected_child"):
            yield f"Selection.{name}({i})", lambda n=name, i=i: getattr(S, n)(o, i)


def accessible_questions(o):
    children = count_or(o.get_child_count, 0)
    for i in beyond(children):
        yield f"Accessible.get_child_at_index({i})", lambda i=i: o.get_child_at_index(i)
    yield "Component.get_accessible_at_point(-FAR, -FAR)", (
        lambda: Atspi.Component.get_accessible_at_point(o, -FAR, -FAR, SCREEN))


# Every object is asked the questions of a table, an action and a selection, even where it does
# not say it answers them: a reader may ask so, and the program must live through that too. The
# questions of a text (many, since each asks at many offsets) go to the texts.
QUESTIONS = [accessible_questions, table_questions, text_questions, action_questions,
             value_questions, selection_questions]


class Program:
    """The program under test, started on the session's accessibility bus."""

    def __init__(self, path, temp):
        self.path = path
        self.temp = temp
        self.process = None
        self.app = None
        self.starts = 0

    def start(self):
        self.stop()
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        self.starts += 1
        log = open(os.path.join(self.temp, f"program-{self.starts}.out"), "w")
        self.process = subprocess.Popen([self.path], env=env, stdout=log,
                                        stderr=subprocess.STDOUT)
        self.app = None
        wait_for("the program never came to the accessibility bus", self.find_app, 120)
        wait_for("the program's window never came", lambda: self.app.get_child_count() > 0, 60)
        # A search fills the results table, whose page comes with it.
        button = []

        def start_button():
            button[:] = [find(self.app, lambda o: o.get_role() == Atspi.Role.PUSH_BUTTON
                              and o.get_name() == START_SEARCH)]
            return button[0] is not None

        wait_for(f"no button «{START_SEARCH}»", start_button, 60)
        Atspi.Action.do_action(button[0], 0)
        wait_for("the search never filled the results table",
                 lambda: find(self.app, lambda o: o.get_role() == Atspi.Role.TABLE
                              and "Table" in o.get_interfaces()
                              and count_or(lambda: Atspi.Table.get_n_rows(o), 0) > 0), 30)

    def find_app(self):
        if self.process.poll() is not None:
            raise SystemExit(f"FAIL: the program ended ({self.process.returncode}) as it "
                             f"started; it wrote:\n{self.output()}")
        try:
            desktop = Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                if app and app.get_name() == "hullref" and app.get_process_id() == \
                        self.process.pid:
                    self.app = app
                    return True
        except GLib.Error:
            pass
        return False

    def alive(self, ask):
        """Whether the program lives; ask: whether to ask it over the bus too."""
        if self.process.poll() is not None:
            return False
        if not ask:
            return True
        # A busy machine may keep an answer past the time-out; a stuck program stays stuck.
        end = time.monotonic() + 30
        while True:
            try:
                return self.app.get_child_count() >= 1
            except GLib.Error:
                if self.process.poll() is not None or time.monotonic() > end:
                    return False
                time.sleep(0.5)

    def output(self):
        """The last lines the program wrote."""
        with open(os.path.join(self.temp, f"program-{self.starts}.out"), errors="replace") as f:
            return "".join(f.readlines()[-10:])

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def walk(root):
    """Every object under root with the child indexes that lead to it."""
    found = []
    todo = [(root, [])]
    while todo:
        o, path = todo.pop()
        found.append((o, path))
        n = count_or(o.get_child_count, 0)
        # A table's cells are asked through their table; a few of them are asked themselves.
        if "Table" in count_or(o.get_interfaces, []):
            n = min(n, 8)
        for i in reversed(range(n)):
            child = count_or(lambda: o.get_child_at_index(i), None)
            if child is not None:
                todo.append((child, path + [i]))
    return found


def find(root, predicate):
    for o, _ in walk(root):
        try:
            if predicate(o):
                return o
        except GLib.Error:
            pass
    return None


def reach(app, path):
    o = app
    for i in path:
        o = o.get_child_at_index(i)
    return o


def describe(o):
    try:
        return f"{o.get_role_name()} «{o.get_name()}»"
    except GLib.Error:
        return "an object"


def labels_of(o):
    return [r.get_target(i) for r in o.get_relation_set()
            if r.get_relation_type() == Atspi.RelationType.LABELLED_BY
            for i in range(r.get_n_targets())]


def naming_faults(app):
    """What a client that asks names over the bus is told: a captioned field has no name of its
    own but the label it is labelled by, so that an empty one is not read as its caption twice;
    a drop-down list is named by its item and described by its caption."""
    faults, fields, lists = [], 0, 0
    for o, _ in walk(app):
        role = o.get_role()
        if role == Atspi.Role.TEXT and labels_of(o):
            fields += 1
            captions = [label.get_name() for label in labels_of(o)]
            if o.get_name() or not all(captions):
                faults.append(f"a field labelled by {captions} is named «{o.get_name()}»")
        elif role == Atspi.Role.COMBO_BOX:
            lists += 1
            if not o.get_name() or not o.get_description() or o.get_name() == o.get_description():
                faults.append(f"a list named «{o.get_name()}», described «{o.get_description()}»")
    if fields < 6 or lists < 3:
        faults.append(f"only {fields} captioned fields and {lists} lists found")
    return faults


def inner(path, temp):
    session = []
    try:
        session.append(subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for("the accessibility bus did not start",
                 lambda: subprocess.run(["dbus-send", "--session", "--print-reply",
                                         "--dest=org.a11y.Bus", "/org/a11y/bus",
                                         "org.a11y.Bus.GetAddress"],
                                        capture_output=True).returncode == 0, 30)
        Atspi.set_timeout(10000, 10000)
        program = Program(path, temp)
        session.append(program)
        program.start()
        named = naming_faults(program.app)
        for fault in named:
            print(f"FAIL: {fault}", file=sys.stderr)
        paths = [p for _, p in walk(program.app)]
        trace = bool(os.environ.get("HULLREF_READER_QUESTIONS_TRACE"))
        asked = 0
        ended = []
        for p in paths:
            o = reach(program.app, p)
            what = describe(o)
            for questions in QUESTIONS:
                asking = list(questions(o))
                for k in range(len(asking)):
                    name, ask = asking[k]
                    asked += 1
                    if trace:
                        print(f"{what}: {name}", file=sys.stderr, flush=True)
                    # An error may be the program's answer or its end: then it is asked.
                    refused = False
                    try:
                        ask()
                    except GLib.Error:
                        refused = True
                    if not program.alive(refused or asked % 50 == 0):
                        code = program.process.poll()
                        how = "no longer answers" if code is None else f"ended ({code})"
                        ended.append(f"{what}: {name}: {how}")
                        print(f"{ended[-1]}; it wrote:\n{program.output()}", file=sys.stderr,
                              flush=True)
                        program.start()
                        o = reach(program.app, p)
                        # The same questions, of the object the new program hands out.
                        asking = list(questions(o))
        print(f"asked {asked} questions of {len(paths)} objects")
        if ended:
            print(f"FAIL: {len(ended)} questions ended the program or left it silent:",
                  file=sys.stderr)
            for line in ended:
                print("  " + line, file=sys.stderr)
            return 1
        print("the program answered them all")
        return 1 if named else 0
    finally:
        for p in reversed(session):
            if isinstance(p, Program):
                p.stop()
            elif p.poll() is None:
                p.terminate()
                p.wait()


def start_xvfb(temp):
    """A virtual X server that takes connections, and its display (":N")."""
    log_path = os.path.join(temp, "xvfb.log")

    def launch(args, fds):
        with open(log_path, "a") as log:
            return subprocess.Popen(args, pass_fds=fds, stdout=log, stderr=log)

    return virtual_screen.start(launch, log_path)


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "--inner":
        sys.exit(inner(sys.argv[2], sys.argv[3]))
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    tool = missing_tool()
    if tool:
        print(f"skipped: {tool} is not installed")
        sys.exit(SKIP)
    program = os.path.abspath(sys.argv[1])
    temp = tempfile.mkdtemp(prefix="hullref-reader-questions-")
    xvfb = None
    try:
        xvfb, display = start_xvfb(temp)
        env = dict(os.environ, DISPLAY=display, HOME=temp,
                   XDG_RUNTIME_DIR=temp, GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="0")
        env.pop("QT_QPA_PLATFORM", None)
        rc = subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                             "--inner", program, temp], env=env).returncode
        if rc not in (0, SKIP):
            # Whether the screen went away under the program, and what the server said.
            with open(os.path.join(temp, "xvfb.log"), errors="replace") as log:
                print(f"{virtual_screen.state(xvfb, display)}; Xvfb said:\n{log.read()}")
        sys.exit(rc)
    finally:
        if xvfb:
            xvfb.send_signal(signal.SIGTERM)
            xvfb.wait()
        shutil.rmtree(temp, ignore_errors=True)


if __name__ == "__main__":
    main()
