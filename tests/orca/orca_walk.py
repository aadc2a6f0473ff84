#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
"""A blind player's walk through the real window with Orca, and what Orca says at each step.

Usage: orca_walk.py PROGRAM [--record]    (HULLREF_ORCA_LOG=FILE keeps Orca's log there)

Runs a virtual X server with openbox, a D-Bus session with the accessibility bus, Orca and the
program (orca_desktop.py); sends each step's keys and compares what Orca speaks with the step's
lines; then starts a copy of the program whose catalogue cannot be read and walks its empty
page. --record prints what Orca says instead, as the table below holds it. Exits 77 (skipped)
when a tool is missing.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

import orca_desktop as desktop

# Orca's own keys of the desktop layout, with NumLock off: flat review by line, word and
# character, and "say all", which reads by sentence.
REVIEW_LINE_ABOVE, REVIEW_LINE, REVIEW_LINE_BELOW = "KP_Home", "KP_Up", "KP_Page_Up"
REVIEW_WORD_BEFORE, REVIEW_WORD, REVIEW_WORD_AFTER = "KP_Left", "KP_Begin", "KP_Right"
SAY_ALL = "KP_Add"
WHERE_AM_I = "KP_Enter"


class Step:
    def __init__(self, name, keys, says):
        self.name = name
        self.keys = keys
        self.says = says


# In a text field: word moves both ways, the ends of the field, and reading it by sentence.
TEXT_MOVES = ["Home", "ctrl+Right", "ctrl+Right", "End", "ctrl+Left", "ctrl+Left", SAY_ALL]


# The walk: each step's keys and, in order, everything Orca says while they are handled.
WALK = []


def step(name, keys, says, walk=WALK):
    walk.append(Step(name, keys, says))


def description(series):
    """A series' description, from the catalogue's own table."""
    table = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "series.tsv")
    with open(table, encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        for line in f:
            fields = dict(zip(header, line.rstrip("\n").split("\t")))
            if fields["Name"] == series:
                return fields["Description"]
    raise SystemExit(f"no series {series} in {table}")


# Flat review reads the picture's name and the description on one line.
MANGUST_PICTURE_AND_DESCRIPTION = "Корпус: Малоки, Рейнджер " + description("Мангуст")

# What Orca says as the window opens, the focus on the tab row.
START_SAYS = ['Кварцелинтовен - типы кораблей frame.', 'Информация page tab.']

# The results' second row, cell by cell, as Orca says it when the table's focus lands on it.
SECOND_ROW_SAYS = ['2.', 'Малоки.', 'Рейнджер.', 'Мангуст.', '4.', '4.']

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
        'Малоки combo box.',
        'Раса.',
        'Информация page tab.',
    ],
)
step(
    'race list',
    ['Tab', 'Down', 'Up', 'End', 'Home', 'Cyrillic_el', 'Home'],
    [
        'layered pane',
        'Малоки combo box.',
        'Раса.',
        'Пеленги combo box collapsed',
        'Малоки combo box collapsed',
        'Гаальцы combo box collapsed',
        'Малоки combo box collapsed',
        'Люди combo box collapsed',
        'Малоки combo box collapsed',
    ],
)
# A closed list keeps the focus as its item changes: where-am-I names the list's item and its
# caption.
step(
    'where am I in a closed list',
    ['Down', WHERE_AM_I, 'Up'],
    [
        'Пеленги combo box collapsed',
        'Пеленги combo box.',
        'Раса.',
        'Малоки combo box collapsed',
    ],
)
step(
    'ship-type list',
    ['Tab', 'Down', 'End', 'Cyrillic_pe', 'Home'],
    [
        'Рейнджер combo box.',
        'Тип корабля.',
        'Военный combo box collapsed',
        'Дипломат combo box collapsed',
        'Пират combo box collapsed',
        'Рейнджер combo box collapsed',
    ],
)
step(
    'series list',
    ['Tab', 'Down', 'Cyrillic_ghe', 'Home'],
    [
        'Трантболл combo box.',
        'Серия.',
        'Экстрим-лайт combo box collapsed',
        'Гугол combo box collapsed',
        'Трантболл combo box collapsed',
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
        *SECOND_ROW_SAYS,
        'Малоки combo box.',
        'Раса.',
    ],
)
step(
    'flat review upwards',
    [REVIEW_LINE, REVIEW_LINE_ABOVE, REVIEW_LINE_ABOVE, REVIEW_LINE_ABOVE, REVIEW_LINE_ABOVE, REVIEW_LINE_ABOVE, REVIEW_LINE_ABOVE, REVIEW_LINE_ABOVE, REVIEW_LINE_ABOVE, REVIEW_LINE_ABOVE],
    [
        'Малоки checked Радар',
        'Оружие 4',
        'Раса Оборудование',
        MANGUST_PICTURE_AND_DESCRIPTION,
        'Изображение Описание',
        'Информация Поиск Результаты ?',
    ],
)
step(
    'flat review downwards',
    [REVIEW_LINE_BELOW] * 12,
    [
        'Изображение Описание',
        MANGUST_PICTURE_AND_DESCRIPTION,
        'Раса Оборудование',
        'Оружие 4',
        'Малоки checked Радар',
        'Артефакты 4 checked Сканер',
        'Тип корабля checked Дроид',
        'Вместимость 100 %',
        'checked Захват',
        'Рейнджер Цена 130 % checked Генератор поля',
        'checked Форсаж',
        'Серия Время появл. 0',
    ],
)
step(
    'flat review by word',
    [REVIEW_WORD, REVIEW_WORD_AFTER, REVIEW_WORD_AFTER, REVIEW_WORD_BEFORE],
    [
        'Серия',
        'Время ',
        'появл.',
        'Время ',
    ],
)
step(
    'leave flat review',
    ['Tab'],
    [
        'Рейнджер combo box.',
        'Тип корабля.',
    ],
)
# A search without hits: the box, and back on the search page.
# Back on the results by the page keys, backwards round the first page: the current row is told
# of, and where-am-I finds it.
step(
    'results by the page keys',
    ['ctrl+Prior', 'ctrl+Prior'],
    [
        'Кварцелинтовен: Велмурины link.',
        'https://quarzelinthoven.example.org/',
        'Результаты поиска.',
        'table with 63 rows 6 columns',
        *SECOND_ROW_SAYS,
    ],
)
step(
    'where am I in the results',
    [WHERE_AM_I],
    [
        'table.',
        '№',
        '2.',
        'table cell.',
        '2.',
        'column 1 of 6 row 2 of 63.',
    ],
)
step(
    'information by the page keys',
    ['ctrl+Next', 'ctrl+Next'],
    [
        'Кварцелинтовен: Велмурины link.',
        'https://quarzelinthoven.example.org/',
        'Малоки combo box.',
        'Раса.',
    ],
)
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

# The window again, after a read error has left every field empty. Flat review reads each caption
# once, and the field after it as Orca reads an empty field: by its role, or by its hint where it
# has one.
READ_ERROR_SAYS = [
    'alert Кварцелинтовен - типы корпусов.',
    'I/O error 22.',
    'OK push button.',
    *START_SAYS,
]
AFTER_READ_ERROR = []
step(
    'flat review of the empty fields',
    [REVIEW_LINE] + [REVIEW_LINE_BELOW] * 8,
    [
        'Информация Поиск ?',
        'Изображение Описание',
        'Корпус: Малоки, Рейнджер',
        'Раса Оборудование',
        'Оружие text',
        'Малоки not checked Радар',
        'Артефакты text not checked Сканер',
        'Тип корабля not checked Дроид',
        'Вместимость Доля (в процентах) вместимости корпуса от объёма базовой модели %',
    ],
    AFTER_READ_ERROR,
)
step(
    'an empty series list',
    ['Tab', 'Tab', 'Tab', WHERE_AM_I],
    [
        'Малоки combo box.',
        'Раса.',
        'Рейнджер combo box.',
        'Тип корабля.',
        'combo box.',
        'Серия.',
        'combo box.',
        'Серия.',
    ],
    AFTER_READ_ERROR,
)
# The focus and where-am-I name an empty field by its caption.
step(
    'an empty field',
    ['Tab', WHERE_AM_I],
    ['Оружие read only text.', 'Оружие read only text.'],
    AFTER_READ_ERROR,
)
step(
    'an empty field with a hint',
    ['Tab', 'Tab', WHERE_AM_I],
    [
        'Артефакты read only text.',
        'Вместимость read only text.',
        'Доля (в процентах) вместимости корпуса от объёма базовой модели.',
        'Вместимость read only text.',
        'Доля (в процентах) вместимости корпуса от объёма базовой модели.',
    ],
    AFTER_READ_ERROR,
)

WINDOW_TITLE = "Кварцелинтовен - типы кораблей"


def holds(said, expected):
    """Whether Orca said every expected line, in order; it may say more between them (how much
    more it says while keys are handled depends on timing)."""
    rest = iter(said)
    return all(any(line == heard for heard in rest) for line in expected)


def keysyms_of_walk():
    """The keys the walk presses that a US keyboard lacks."""
    return {key for s in WALK + AFTER_READ_ERROR for key in s.keys if key.startswith("Cyrillic_")}


def program_with_read_error(program, temp):
    """A copy of the program whose block starts before its file does: the load fails with a read
    error and the window opens with its fields empty."""
    copy = os.path.join(temp, "read-error", "hullref")
    os.mkdir(os.path.dirname(copy))
    shutil.copy(program, copy)
    with open(copy, "r+b") as f:
        f.seek(-4, os.SEEK_END)
        f.write((os.path.getsize(copy) + 1).to_bytes(4, "little"))
    return copy


def start_program(processes, program, log, box=False):
    """Starts the program under Orca; returns it once Orca has spoken of its window. With box,
    the program shows an error box first, which Enter closes."""
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    before = len(log.said)

    def spoke_since(text):
        log.poll()
        return any(text in line for line in log.said[before:])

    app = processes.start("hullref-read-error" if box else "hullref", [program], env)
    if box:
        desktop.wait_for("Orca never spoke of the error box", lambda: spoke_since("OK push button"), 60)
        log.settle()
        keys = log.keys + press("Return")
        if not log.wait_for_keys(keys):
            raise SystemExit("FAIL: Enter never reached Orca in the error box")
    window = []

    def window_mapped():
        found = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", WINDOW_TITLE],
            capture_output=True, text=True,
        ).stdout.split()
        window[:] = found[:1]
        return bool(found)

    desktop.wait_for("the window did not open", window_mapped, 60)
    # On a busy machine the window manager may map the window without activating it; the
    # player's window is the active one, as it is when started from a desktop.
    subprocess.run(["xdotool", "windowactivate", window[0]], capture_output=True)
    desktop.wait_for("Orca never spoke of the window", lambda: spoke_since(" frame."), 60)
    return app


def press(key):
    if key.startswith("type:"):
        subprocess.run(["xdotool", "type", "--delay", "60", key[5:]], check=True)
        return len(key) - 5
    subprocess.run(["xdotool", "key", key], check=True)
    return 1


def walk(app, log, record, steps, start_says):
    """Each step's keys, one at a time: the next key goes once Orca has seen the last one and
    fallen silent. Returns what Orca said at each step and the steps that failed."""
    heard, failures = [], []
    keys = log.keys
    for s in [Step("start", [], start_says)] + steps:
        for key in s.keys:
            keys += press(key)
            if not log.wait_for_keys(keys):
                failures.append(f"{s.name}: the key {key} never reached Orca")
                return heard, failures
            log.settle()
        # What a step's last key makes Orca say comes a little later on a busy machine.
        log.settle(quiet=1.0)
        said = log.new()
        if app.poll() is not None:
            failures.append(f"{s.name}: the program ended ({app.returncode})")
            break
        if not desktop.program_answers():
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
    return heard, failures


def report(heard, failures, record):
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


def inner(program, record, temp):
    """Inside the walk's session bus: the desktop, the program, the walk and its report."""
    processes = desktop.Processes(temp)
    try:
        log = desktop.start_desktop(processes, dict(os.environ), temp, keysyms_of_walk())
        app = start_program(processes, program, log)
        heard, failures = walk(app, log, record, WALK, START_SAYS)
        if not failures:
            app.terminate()
            app.wait(30)
            broken = program_with_read_error(program, temp)
            app = start_program(processes, broken, log, box=True)
            more, failures = walk(app, log, record, AFTER_READ_ERROR, READ_ERROR_SAYS)
            heard += more
        return report(heard, failures, record)
    finally:
        processes.stop()


def keep_log(rc, temp):
    keep = os.environ.get("HULLREF_ORCA_LOG")
    log = os.path.join(temp, "orca.log")
    if (rc != 0 or keep) and os.path.exists(log):
        kept = keep or os.path.join(tempfile.gettempdir(), "hullref-orca-walk.log")
        shutil.copy(log, kept)
        print(f"Orca's log: {kept}", file=sys.stderr)


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "--inner":
        sys.exit(inner(sys.argv[2], "--record" in sys.argv, sys.argv[3]))
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    record = "--record" in sys.argv[2:]
    tool = desktop.missing_tool()
    if tool:
        print(f"skipped: {tool} is not installed")
        sys.exit(desktop.SKIP)
    # ctest ends a walk that runs too long with SIGTERM: the walk still ends what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("FAIL: ended from outside"))
    lock = desktop.machine_lock()
    try:
        rc = walk_once(program, record)
        if rc == desktop.DESKTOP_FAILED:
            print("the walk starts once more, on a new screen", file=sys.stderr)
            rc = walk_once(program, record)
    finally:
        os.close(lock)
    sys.exit(1 if rc == desktop.DESKTOP_FAILED else rc)


def walk_once(program, record):
    """The walk on a screen, bus and desktop of its own; returns its exit code."""
    temp = tempfile.mkdtemp(prefix="hullref-orca-")
    runtime = desktop.runtime_folder(temp)
    processes = desktop.Processes(temp)
    rc = 1
    try:
        env = desktop.desktop_environment(temp, runtime, ":")
        env["DISPLAY"] = desktop.start_x_server(processes, env)
        args = [sys.executable, os.path.abspath(__file__), "--inner", program, temp]
        if record:
            args.append("--record")
        session = processes.start("session", ["dbus-run-session", "--"] + args, env, logged=False)
        rc = session.wait()
        keep_log(rc, temp)
    finally:
        processes.stop()
        left = desktop.end_marked_processes(temp)
        if left:
            print(f"ended what the walk left running: {', '.join(left)}", file=sys.stderr)
        shutil.rmtree(temp, ignore_errors=True)
        shutil.rmtree(runtime, ignore_errors=True)
    return rc


if __name__ == "__main__":
    main()
