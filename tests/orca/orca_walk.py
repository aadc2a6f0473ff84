#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
"""A blind player's walk through the real window with Orca, and what Orca says at each step.

Usage: orca_walk.py PROGRAM [--record]    (HULLREF_ORCA_LOG=FILE keeps Orca's log there)

Runs a virtual X server with openbox, a D-Bus session with the accessibility bus, Orca and the
program; sends each step's keys and compares what Orca speaks with the step's lines. --record
prints what Orca says instead, as the table below holds it. Exits 77 (skipped) when a tool is
missing.
"""

import ast
import fcntl
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77

# Orca's own keys of the desktop layout, with NumLock off: flat review by line, word and
# character, and "say all", which reads by sentence.
REVIEW_LINE_ABOVE, REVIEW_LINE, REVIEW_LINE_BELOW = "KP_Home", "KP_Up", "KP_Page_Up"
REVIEW_WORD_BEFORE, REVIEW_WORD, REVIEW_WORD_AFTER = "KP_Left", "KP_Begin", "KP_Right"
SAY_ALL = "KP_Add"


class Step:
    def __init__(self, name, keys, says):
        self.name = name
        self.keys = keys
        self.says = says


# In a text field: word moves both ways, the ends of the field, and reading it by sentence.
TEXT_MOVES = ["Home", "ctrl+Right", "ctrl+Right", "End", "ctrl+Left", "ctrl+Left", SAY_ALL]


# The walk: each step's keys and, in order, everything Orca says while they are handled.
WALK = []


def step(name, keys, says):
    WALK.append(Step(name, keys, says))


# What Orca says as the window opens, the focus on the tab row.
START_SAYS = ['Кварцелинтовен - типы кораблей frame.', 'Информация page tab.']

# Tab through the search page's equipment: the group, then each ticked box with its hint.
EQUIPMENT_BOXES_SPOKEN = ['Оборудование panel.'] + [
    line
    for caption in ('Радар', 'Сканер', 'Ремонтный дроид', 'Захват', 'Генератор защиты', 'Форсаж')
    for line in (f'{caption} check box checked.', 'Отметьте требуемое оборудование.')
]

# The information page: the tab row, the three drop-down lists by arrow, Home, End and letter.
step(
    'tab row',
    ['Tab', 'shift+Tab'],
    [
        'layered pane',
        'Раса panel.',
        'Малоки combo box.',
        'Информация page tab.',
    ],
)
step(
    'race list',
    ['Tab', 'Down', 'Up', 'End', 'Home', 'Cyrillic_el', 'Home'],
    [
        'layered pane',
        'Раса panel.',
        'Малоки combo box.',
        'List with 5 items.',
        'Пеленги.',
        'Малоки.',
        'Гаальцы.',
        'Малоки.',
        'Люди.',
        'Малоки.',
    ],
)
step(
    'ship-type list',
    ['Tab', 'Down', 'End', 'Cyrillic_pe', 'Home'],
    [
        'Тип корабля panel.',
        'Рейнджер combo box.',
        'List with 6 items.',
        'Военный.',
        'Дипломат.',
        'Пират.',
        'Рейнджер.',
    ],
)
step(
    'series list',
    ['Tab', 'Down', 'Cyrillic_ghe', 'Home'],
    [
        'Серия panel.',
        'Трантболл combo box.',
        'List with 14 items.',
        'Экстрим-лайт.',
        'Гугол.',
        'Трантболл.',
    ],
)
# The read-only fields: each is reached by Tab, moved through by word and read by sentence. How
# Orca speaks each word move depends on timing; the focus, the selection and the reading by
# sentence do not, and the program must answer after every move.
step(
    'Оружие',
    ['Tab'] + TEXT_MOVES,
    [
        '4',
        'selected',
        'Оружие read only text.',
        '4 selected.',
        'Text unselected.',
        '4',
    ],
)
step(
    'Артефакты',
    ['Tab'] + TEXT_MOVES,
    [
        '2',
        'selected',
        'Артефакты read only text.',
        '2 selected.',
        'Text unselected.',
        '2',
    ],
)
step(
    'Вместимость',
    ['Tab'] + TEXT_MOVES,
    [
        '100',
        'selected',
        'Вместимость read only text.',
        '100 selected.',
        'Доля (в процентах) вместимости корпуса от объёма базовой модели.',
        'Text unselected.',
        '100',
    ],
)
step(
    'Цена',
    ['Tab'] + TEXT_MOVES,
    [
        '100',
        'selected',
        'Цена read only text.',
        '100 selected.',
        'Доля (в процентах) цены корпуса от цены базовой модели.',
        'Text unselected.',
        '100',
    ],
)
step(
    'Время появл.',
    ['Tab'] + TEXT_MOVES,
    [
        '0',
        'selected',
        'Время появл. read only text.',
        '0 selected.',
        'Примерное время появления корпуса в продаже. 0 - начало игры, 50 - середина, а 100 - почти конец.',
        'Text unselected.',
        '0',
    ],
)
step(
    'Вероятность появления',
    ['Tab'] + TEXT_MOVES,
    [
        '1',
        'selected',
        'Вероятность появления read only text.',
        '1 selected.',
        'Число показывает, во сколько раз эта модель встречается реже базовой.',
        'Text unselected.',
        '1',
    ],
)
step(
    'Вероятность появления, %',
    ['Tab'] + TEXT_MOVES,
    [
        '100',
        'selected',
        'Вероятность появления, % read only text.',
        '100 selected.',
        'Число показывает, во сколько раз эта модель встречается реже базовой.',
        'Text unselected.',
        '100',
    ],
)
# The search page: every control in Tab order, the minimum fields edited and moved through.
step(
    'search page',
    ['ctrl+Tab'],
    [
        'Раса panel.',
        'Малоки check box checked.',
    ],
)
step(
    'race boxes',
    ['Tab', 'Tab', 'Tab', 'Tab', 'Tab'],
    [
        'Пеленги check box checked.',
        'Люди check box checked.',
        'Фэяне check box checked.',
        'Гаальцы check box checked.',
        'Любая push button.',
    ],
)
step(
    'ship-type boxes',
    ['Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Tab'],
    [
        'Тип корабля panel.',
        'Рейнджер check box checked.',
        'Военный check box checked.',
        'Пират check box checked.',
        'Транспорт check box checked.',
        'Лайнер check box checked.',
        'Дипломат check box checked.',
        'Любой push button.',
    ],
)
step(
    'weapons minimum',
    ['Tab', 'type:3'] + TEXT_MOVES,
    [
        '1',
        'selected',
        'Оружие, не меньше text.',
        '1 selected.',
        'Selection deleted.',
        '3',
    ],
)
step(
    'artifacts minimum',
    ['Tab'] + TEXT_MOVES,
    [
        '0',
        'selected',
        'Артефакты, не меньше text.',
        '0 selected.',
        'Text unselected.',
        '0',
    ],
)
step(
    'equipment boxes',
    ['Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Tab'],
    [
        *EQUIPMENT_BOXES_SPOKEN,
    ],
)
step(
    'start button',
    ['Tab', 'Return'],
    [
        'Старт! push button.',
        'Результаты поиска.',
        'table with 63 rows 6 columns',
        '1.',
        'Малоки.',
        'Рейнджер.',
        'Чёрная вдова.',
        '5.',
        '2.',
    ],
)
# A result opened on the information page, which is then read by flat review.
step(
    'open a result',
    ['Down', 'Return'],
    [
        '2.',
        'Малоки.',
        'Рейнджер.',
        'Мангуст.',
        '4.',
        '4.',
        'Раса panel.',
        'Малоки combo box.',
    ],
)
step(
    'flat review upwards',
    [REVIEW_LINE, REVIEW_LINE_ABOVE, REVIEW_LINE_ABOVE, REVIEW_LINE_ABOVE, REVIEW_LINE_ABOVE, REVIEW_LINE_ABOVE, REVIEW_LINE_ABOVE, REVIEW_LINE_ABOVE, REVIEW_LINE_ABOVE, REVIEW_LINE_ABOVE],
    [
        'Малоки checked Радар',
        'Оружие 4',
        'Корпус: Малоки, Рейнджер Юркий охотник на пиратов с четырьмя слотами артефактов и местом под форсаж.',
        'Информация Поиск Результаты ?',
    ],
)
step(
    'flat review downwards',
    [REVIEW_LINE_BELOW, REVIEW_LINE_BELOW, REVIEW_LINE_BELOW, REVIEW_LINE_BELOW, REVIEW_LINE_BELOW, REVIEW_LINE_BELOW, REVIEW_LINE_BELOW, REVIEW_LINE_BELOW, REVIEW_LINE_BELOW, REVIEW_LINE_BELOW],
    [
        'Корпус: Малоки, Рейнджер Юркий охотник на пиратов с четырьмя слотами артефактов и местом под форсаж.',
        'Оружие 4',
        'Малоки checked Радар',
        'Артефакты 4 checked Сканер',
        'checked Дроид',
        'Вместимость 100 %',
        'checked Захват',
        'Рейнджер Цена 130 % checked Генератор поля',
        'checked Форсаж',
        'Время появл. 0',
    ],
)
step(
    'flat review by word',
    [REVIEW_WORD, REVIEW_WORD_AFTER, REVIEW_WORD_AFTER, REVIEW_WORD_BEFORE],
    [
        'Время ',
        'появл.',
        '0',
        'появл.',
    ],
)
step(
    'leave flat review',
    ['Tab'],
    [
        'Тип корабля panel.',
        'Рейнджер combo box.',
    ],
)
# A search without hits: the box, and back on the search page.
step(
    'no races',
    ['ctrl+Tab', 'space', 'Tab', 'space', 'Tab', 'space', 'Tab', 'space', 'Tab', 'space'],
    [
        'Раса panel.',
        'Малоки check box checked.',
        'not checked',
        'Пеленги check box checked.',
        'not checked',
        'Люди check box checked.',
        'not checked',
        'Фэяне check box checked.',
        'not checked',
        'Гаальцы check box checked.',
        'not checked',
    ],
)
step(
    'no-hit box',
    ['Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'Return'],
    [
        'Любая push button.',
        'Тип корабля panel.',
        'Рейнджер check box checked.',
        'Военный check box checked.',
        'Пират check box checked.',
        'Транспорт check box checked.',
        'Лайнер check box checked.',
        'Дипломат check box checked.',
        'Любой push button.',
        '3',
        'selected',
        'Оружие, не меньше text.',
        '3 selected.',
        'Text unselected.',
        '0',
        'selected',
        'Артефакты, не меньше text.',
        '0 selected.',
        'Text unselected.',
        *EQUIPMENT_BOXES_SPOKEN,
        'Старт! push button.',
        'alert Information.',
        'Таких не бывает! ;-)',
        'OK push button.',
    ],
)
step(
    'close the box',
    ['Return'],
    [
        'Кварцелинтовен - типы кораблей frame.',
        'layered pane',
        'Раса panel.',
        'Малоки check box not checked.',
    ],
)
# The About page and its two links; the results page is hidden again.
step(
    'about page',
    ['ctrl+Tab'],
    [
        'Кварцелинтовен: Велмурины link.',
        'https://quarzelinthoven.example.org/',
    ],
)
step(
    'about links',
    ['Tab', 'Tab', 'Tab'],
    [
        '© Н. Звездин, 2026 link.',
        '? page tab.',
        'layered pane',
        'Кварцелинтовен: Велмурины link.',
        'https://quarzelinthoven.example.org/',
    ],
)



WINDOW_TITLE = "Кварцелинтовен - типы кораблей"
TOOLS = ["Xvfb", "openbox", "xdotool", "xprop", "dbus-run-session", "dbus-send", "orca"]
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def holds(said, expected):
    """Whether Orca said every expected line, in order; it may say more between them (how much
    more it says while keys are handled depends on timing)."""
    rest = iter(said)
    return all(any(line == heard for heard in rest) for line in expected)


def missing_tool():
    for tool in TOOLS:
        if not shutil.which(tool):
            return tool
    if not os.access(BUS_LAUNCHER, os.X_OK):
        return BUS_LAUNCHER
    try:
        import gi  # noqa: F401  (Orca's own bindings; the walk pings the program through them)

        gi.require_version("Atspi", "2.0")
    except (ImportError, ValueError):
        return "the AT-SPI bindings for Python (gir1.2-atspi-2.0)"
    return None


def any_within(predicate, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.05)
    return False


def accessibility_bus_answers():
    return (
        subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"],
            capture_output=True,
        ).returncode
        == 0
    )


def wait_for(what, predicate, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if predicate():
            return
        time.sleep(0.05)
    raise SystemExit(f"FAIL: {what}")


class Session:
    """The processes of one walk; each is ended by its own id."""

    def __init__(self, temp):
        self.temp = temp
        self.processes = []

    def start(self, name, args, env=None):
        log = open(os.path.join(self.temp, name + ".out"), "w")
        p = subprocess.Popen(args, stdout=log, stderr=subprocess.STDOUT, env=env)
        self.processes.append(p)
        return p

    def stop(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


# A text as Orca's log quotes it.
QUOTED = re.compile(r"'(?:[^'\\]|\\.)*'" + "|" + r'"(?:[^"\\]|\\.)*"')


class Speech:
    """What Orca speaks, from its debug log."""

    MARK = " - SPEECH OUTPUT: "

    def __init__(self, path):
        self.path = path
        self.read = 0

    def lines(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def size(self):
        try:
            return os.path.getsize(self.path)
        except FileNotFoundError:
            return 0

    def settle(self, quiet=0.35, timeout=20):
        # Orca has handled a key when its log stays still for a while.
        end = time.monotonic() + timeout
        last, still = -1, time.monotonic()
        while time.monotonic() < end:
            now = self.size()
            if now != last:
                last, still = now, time.monotonic()
            elif time.monotonic() - still >= quiet:
                return
            time.sleep(0.05)
        raise SystemExit("FAIL: Orca never fell silent")

    def new(self):
        lines = self.lines()
        said = []
        for line in lines[self.read:]:
            if self.MARK in line:
                text = line.split(self.MARK, 1)[1]
                # The log quotes the text and adds the voice's settings after it.
                quoted = QUOTED.match(text)
                said.append(ast.literal_eval(quoted.group(0)) if quoted else text)
        self.read = len(lines)
        return said


def orca_settings(home):
    # Key echo off: what the walk holds is what the program makes Orca say.
    import json

    folder = os.path.join(home, ".local", "share", "orca")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "user-settings.conf"), "w") as f:
        json.dump(
            {
                "general": {
                    "enableKeyEcho": False,
                    "enableEchoByCharacter": False,
                    "enableBraille": False,
                },
                "profiles": {"default": {"profile": ["Default", "default"]}},
                "pronunciations": {},
                "keybindings": {},
            },
            f,
        )


# Orca writes its debug log through a buffer; the walk reads it line by line as it is written.
ORCA_LINE_BUFFERED = """
import builtins, runpy, sys
target = sys.argv[1]
plain_open = builtins.open
def line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if file == target and "b" not in mode:
        buffering = 1
    return plain_open(file, mode, buffering, *args, **kwargs)
builtins.open = line_buffered
sys.argv = ["orca", "--replace", "--debug-file=" + target]
runpy.run_path(sys.argv_orca, run_name="__main__")
"""


def program_answers(timeout_ms=3000):
    """Whether the program still answers its accessibility bus: a frozen one does not."""
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib

    Atspi.set_timeout(timeout_ms, timeout_ms)
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app and app.get_name() == "hullref":
                return app.get_child_count() >= 1
        except GLib.Error:
            return False
    return False


def inner(program, record, temp):
    session = Session(temp)
    env = dict(os.environ)
    home = os.path.join(temp, "home")
    env.update(
        HOME=home,
        XDG_CONFIG_HOME=os.path.join(home, ".config"),
        XDG_DATA_HOME=os.path.join(home, ".local", "share"),
        XDG_CACHE_HOME=os.path.join(home, ".cache"),
        GTK_MODULES="",
        NO_AT_BRIDGE="0",
        # Settings in memory: the bus launcher and Orca wait on no settings service, which on a
        # busy machine may be slow to come.
        GSETTINGS_BACKEND="memory",
    )
    os.environ.update(env)
    orca_settings(home)
    try:
        session.start("bus", [BUS_LAUNCHER, "--launch-immediately"], env)
        session.start("openbox", ["openbox", "--sm-disable"], env)
        wait_for(
            "openbox did not start",
            lambda: b"window id"
            in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True
            ).stdout,
            20,
        )
        log = os.path.join(temp, "orca.log")
        speech = Speech(log)
        orca = shutil.which("orca")
        script = ORCA_LINE_BUFFERED.replace("sys.argv_orca", repr(orca))
        wait_for("the accessibility bus did not start", accessibility_bus_answers, 30)
        # On a busy machine Orca now and then stalls while it starts; a new start goes on.
        for attempt in range(3):
            orca_process = session.start("orca", [sys.executable, "-c", script, log], env)
            started = any_within(lambda: any("Screen reader on" in l for l in speech.lines()), 40)
            if started:
                break
            orca_process.kill()
            orca_process.wait()
        if not started:
            raise SystemExit("FAIL: Orca did not start")
        speech.settle()
        speech.new()

        app_env = dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        app = session.start("hullref", [program], app_env)
        window = []

        def window_mapped():
            found = subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", WINDOW_TITLE],
                capture_output=True, text=True,
            ).stdout.split()
            window[:] = found[:1]
            return bool(found)

        wait_for("the window did not open", window_mapped, 60)
        # On a busy machine the window manager may map the window without activating it; the
        # player's window is the active one, as it is when started from a desktop.
        subprocess.run(["xdotool", "windowactivate", window[0]], capture_output=True)
        wait_for(
            "Orca never spoke of the window",
            lambda: any(Speech.MARK in l and " frame." in l for l in speech.lines()),
            60,
        )
        failures = []
        heard = []
        for s in [Step("start", [], START_SAYS)] + WALK:
            for key in s.keys:
                if key.startswith("type:"):
                    subprocess.run(["xdotool", "type", "--delay", "60", key[5:]], check=True)
                else:
                    subprocess.run(["xdotool", "key", key], check=True)
                speech.settle()
            # What a step's last key makes Orca say comes a little later on a busy machine.
            speech.settle(quiet=1.0)
            said = speech.new()
            if app.poll() is not None:
                failures.append(f"{s.name}: the program ended ({app.returncode})")
                break
            if not program_answers():
                failures.append(f"{s.name}: the program no longer answers")
                break
            heard.append((s, said))
            if s.says is not None and not holds(said, s.says) and not record:
                failures.append(
                    f"{s.name}: keys {s.keys}\n  Orca said:\n"
                    + "".join(f"    {l}\n" for l in said)
                    + "  expected:\n"
                    + "".join(f"    {l}\n" for l in s.says)
                )
        if record:
            for s, said in heard:
                print(f"step({s.name!r}, {s.keys!r}, [")
                for l in said:
                    print(f"    {l!r},")
                print("])")
        else:
            for s, said in heard:
                print(f"== {s.name}: {' '.join(s.keys)}")
                for l in said:
                    print(f"   {l}")
        if failures:
            print("\n".join(["FAIL:"] + failures), file=sys.stderr)
            return 1
        print(f"Orca said what the walk holds at all {len(heard)} steps")
        return 0
    finally:
        session.stop()


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "--inner":
        sys.exit(inner(sys.argv[2], "--record" in sys.argv, sys.argv[3]))
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    record = "--record" in sys.argv[2:]
    tool = missing_tool()
    if tool:
        print(f"skipped: {tool} is not installed")
        sys.exit(SKIP)
    # "orca --replace" ends every other Orca of the user: walks on one machine take turns.
    lock = open(os.path.join(tempfile.gettempdir(), "hullref-orca-walk.lock"), "w")
    fcntl.flock(lock, fcntl.LOCK_EX)
    temp = tempfile.mkdtemp(prefix="hullref-orca-")
    xvfb = None
    try:
        read, write = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-nolisten", "tcp", "-screen", "0", "1024x768x24"],
            pass_fds=[write],
            stderr=subprocess.DEVNULL,
        )
        os.close(write)
        display = os.read(read, 64).decode().strip()
        os.close(read)
        if not display:
            sys.exit("FAIL: Xvfb did not start")
        env = dict(os.environ, DISPLAY=":" + display)
        args = [sys.executable, os.path.abspath(__file__), "--inner", program, temp]
        if record:
            args.append("--record")
        rc = subprocess.run(["dbus-run-session", "--"] + args, env=env).returncode
        keep = os.environ.get("HULLREF_ORCA_LOG")
        if (rc != 0 or keep) and os.path.exists(os.path.join(temp, "orca.log")):
            kept = keep or os.path.join(tempfile.gettempdir(), "hullref-orca-walk.log")
            shutil.copy(os.path.join(temp, "orca.log"), kept)
            print(f"Orca's log: {kept}", file=sys.stderr)
        sys.exit(rc)
    finally:
        if xvfb:
            xvfb.send_signal(signal.SIGTERM)
            xvfb.wait()
        shutil.rmtree(temp, ignore_errors=True)


if __name__ == "__main__":
    main()
