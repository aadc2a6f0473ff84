# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
"""The desktop a blind player's walk runs on: a virtual X server, a session bus with the
accessibility bus, openbox and Orca, each process owned by the walk and ended with it, and
Orca's log read as it is written."""

import ast
import fcntl
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
import virtual_screen  # noqa: E402

SKIP = 77  # ctest's code for a skipped test
# A walk's code when its desktop did not start, before the program ran: the walk then starts once
# more, on a new screen and bus.
DESKTOP_FAILED = 3
TOOLS = ["Xvfb", "openbox", "xdotool", "xmodmap", "xprop", "dbus-run-session", "dbus-send", "orca"]
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# Every process the walk causes inherits this variable, set to the walk's own folder, so that the
# walk finds and ends them all, daemons that leave its process groups included (a speech server
# spawns itself so).
MARK = "HULLREF_ORCA_WALK_RUN"

# A socket's path holds at most 107 bytes; the buses' sockets lie two or three names below the
# runtime folder.
LONGEST_RUNTIME_FOLDER = 60

# Keys that only modify another: Orca logs them apart.
MODIFIERS = {
    "Shift_L", "Shift_R", "Control_L", "Control_R", "Alt_L", "Alt_R", "Meta_L", "Meta_R",
    "Super_L", "Super_R", "ISO_Level3_Shift",
}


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


def machine_lock():
    """Walks take turns on the machine: "orca --replace" ends every Orca of the user, whatever
    its TMPDIR, so the lock lies in one place for every walk."""
    folder = "/run/lock" if os.path.isdir("/run/lock") else "/tmp"
    path = os.path.join(folder, "hullref-orca-walk.lock")
    try:
        fd = os.open(path, os.O_RDWR | os.O_CREAT, 0o666)
    except PermissionError:
        fd = os.open(path, os.O_RDONLY)
    fcntl.flock(fd, fcntl.LOCK_EX)
    return fd


def runtime_folder(temp):
    """The walk's own XDG_RUNTIME_DIR, where the buses (and a speech server, were one started)
    put their sockets: in the walk's folder, or in /tmp where TMPDIR's path is too long for a socket."""
    if len(temp) + len("/run") <= LONGEST_RUNTIME_FOLDER:
        folder = os.path.join(temp, "run")
        os.mkdir(folder, 0o700)
        return folder
    return tempfile.mkdtemp(prefix="hullref-orca-run-", dir="/tmp")


def marked_processes(mark):
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if f"{MARK}={mark}".encode() in f.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            pass
    return found


def process_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return "?"


def parent(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return int(f.read().rsplit(")", 1)[1].split()[1])
    except (OSError, ValueError, IndexError):
        return 0


def end_marked_processes(mark):
    """Ends what the walk left running, by process id, parents first so that a server ends its
    own children; returns their names."""
    names = [f"{process_name(pid)} ({pid})" for pid in marked_processes(mark)]
    for _ in range(5):
        left = [pid for pid in marked_processes(mark) if not zombie(pid)]
        if not left:
            break
        top = [pid for pid in left if parent(pid) not in left] or left
        for pid in top:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        within(lambda: not any(alive(pid) for pid in top), 3)
    for pid in marked_processes(mark):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    return names


def alive(pid):
    return os.path.exists(f"/proc/{pid}") and not zombie(pid)


def zombie(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


class Processes:
    """Processes started by the walk, each in a process group of its own and ended by its id
    and its group's."""

    def __init__(self, logs):
        self.logs = logs
        self.started = []

    def start(self, name, args, env, logged=True, **options):
        """Starts a process whose output goes to NAME.out, or to the walk's own where not
        logged."""
        log = open(os.path.join(self.logs, name + ".out"), "w") if logged else None
        output = {"stdout": log, "stderr": subprocess.STDOUT} if log else {}
        p = subprocess.Popen(args, env=env, start_new_session=True, **output, **options)
        if log:
            log.close()
        self.started.append(p)
        return p

    def output(self, name):
        try:
            with open(os.path.join(self.logs, name + ".out"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def stop(self):
        for p in reversed(self.started):
            # Once reaped, a process's number, and so its group's, may name another's soon; what
            # those left running, end_marked_processes ends.
            if p.returncode is not None:
                continue
            os.kill(p.pid, signal.SIGTERM)
            if not exited(p.pid, 5):
                os.kill(p.pid, signal.SIGKILL)
                os.waitid(os.P_PID, p.pid, os.WEXITED | os.WNOWAIT)
            # Still unreaped, the leader keeps its group's number the walk's own.
            try:
                os.killpg(p.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
            p.wait()


def exited(pid, timeout):
    """Whether the child PID has ended within TIMEOUT seconds; it is left unreaped."""
    return within(lambda: os.waitid(os.P_PID, pid, os.WEXITED | os.WNOHANG | os.WNOWAIT), timeout)


def start_x_server(processes, env):
    """Xvfb on a display it picks that takes connections; returns the display's name."""

    def launch(args, fds):
        return processes.start("xvfb", args, env, pass_fds=fds)

    return virtual_screen.start(launch, os.path.join(processes.logs, "xvfb.out"))[1]


def desktop_environment(temp, runtime, display):
    """The walk's own home, settings, runtime folder and display: nothing of the machine's
    desktop or of another walk reaches it."""
    home = os.path.join(temp, "home")
    env = dict(os.environ)
    env.update(
        {MARK: temp},
        DISPLAY=display,
        HOME=home,
        XDG_CONFIG_HOME=os.path.join(home, ".config"),
        XDG_DATA_HOME=os.path.join(home, ".local", "share"),
        XDG_CACHE_HOME=os.path.join(home, ".cache"),
        XDG_RUNTIME_DIR=runtime,
        GTK_MODULES="",
        NO_AT_BRIDGE="0",
        # Settings in memory: the bus launcher and Orca wait on no settings service, which on a
        # busy machine may be slow to come.
        GSETTINGS_BACKEND="memory",
    )
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    env.pop("AT_SPI_BUS_ADDRESS", None)
    return env


def write_settings(env):
    # Key echo off: what the walk holds is what the program makes Orca say. No speech server:
    # Orca logs what it speaks and speaks it nowhere. A real voice on a machine without a sound
    # device blocked the speech server in its output, and Orca with it.
    orca = os.path.join(env["XDG_DATA_HOME"], "orca")
    os.makedirs(orca, exist_ok=True)
    with open(os.path.join(orca, "user-settings.conf"), "w") as f:
        json.dump(
            {
                "general": {
                    "enableKeyEcho": False,
                    "enableEchoByCharacter": False,
                    "enableBraille": False,
                    "speechServerFactory": "no-speech-server",
                    "speechFactoryModules": [],
                },
                "profiles": {"default": {"profile": ["Default", "default"]}},
                "pronunciations": {},
                "keybindings": {},
            },
            f,
        )


def bind_keys(keysyms, env):
    """Gives each keysym a key of its own. xdotool otherwise binds it to a spare key for each
    press and unbinds it at once; a busy program then reads the press with the key unbound, and
    the key is lost."""
    if not keysyms:
        return
    args = ["xmodmap"]
    for keysym in sorted(keysyms):
        args += ["-e", f"keycode any = {keysym}"]
    subprocess.run(args, env=env, check=True)


# A text as Orca's log quotes it.
QUOTED = re.compile(r"'(?:[^'\\]|\\.)*'" + "|" + r'"(?:[^"\\]|\\.)*"')


class OrcaLog:
    """What Orca speaks and which keys it has seen, from its debug log, read as it grows."""

    SPEECH = " - SPEECH OUTPUT: "
    KEY_EVENT = re.compile(r"^KEYBOARD_EVENT:  type=ATSPI_KEY_(PRESSED|RELEASED)_EVENT")
    KEY_NAME = re.compile(r"^\s*keyval_name=\((.*)\)$")

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = b""
        self.said = []
        self.heard = 0  # utterances handed out by new()
        self.lines = []
        # Keys other than modifiers that Orca saw. It misses a press or a release now and then
        # (the press of Ctrl+Tab, the release of a key that opens a box), so a key counts once
        # by either.
        self.keys = 0
        self.key_event = None
        self.held = None

    def take_key(self, event, name):
        if name in MODIFIERS:
            return
        if event == "PRESSED":
            self.keys += 1
            self.held = name
        elif self.held == name:
            self.held = None
        else:
            self.keys += 1

    def size(self):
        try:
            return os.path.getsize(self.path)
        except FileNotFoundError:
            return 0

    def poll(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self.offset)
                data = f.read()
        except FileNotFoundError:
            return
        self.offset += len(data)
        chunks = (self.partial + data).split(b"\n")
        self.partial = chunks.pop()
        for chunk in chunks:
            self.take(chunk.decode("utf-8", errors="replace"))

    def take(self, line):
        self.lines.append(line)
        if self.SPEECH in line:
            text = line.split(self.SPEECH, 1)[1]
            # The log quotes the text and adds the voice's settings after it.
            quoted = QUOTED.match(text)
            self.said.append(ast.literal_eval(quoted.group(0)) if quoted else text)
        elif event := self.KEY_EVENT.match(line):
            self.key_event = event.group(1)
        elif self.key_event and (name := self.KEY_NAME.match(line)):
            self.take_key(self.key_event, name.group(1))
            self.key_event = None

    def spoke(self, text):
        self.poll()
        return any(text in line for line in self.said)

    def logged(self, text):
        self.poll()
        return any(text in line for line in self.lines)

    def settle(self, quiet=0.35, timeout=20):
        # Orca has handled a key when its log stays still for a while.
        end = time.monotonic() + timeout
        last, still = -1, time.monotonic()
        while time.monotonic() < end:
            now = self.size()
            if now != last:
                last, still = now, time.monotonic()
            elif time.monotonic() - still >= quiet:
                self.poll()
                return
            time.sleep(0.05)
        raise SystemExit("FAIL: Orca never fell silent")

    def wait_for_keys(self, count, timeout=20):
        """Whether Orca has seen `count` keys: the keys reached the desktop whole."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.poll()
            if self.keys >= count:
                return True
            time.sleep(0.02)
        return False

    def new(self):
        self.poll()
        said = self.said[self.heard:]
        self.heard = len(self.said)
        return said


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


def within(predicate, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.05)
    return False


def wait_for(what, predicate, timeout):
    if not within(predicate, timeout):
        raise SystemExit(f"FAIL: {what}")


def accessibility_bus_answers(env):
    return (
        subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"],
            capture_output=True, env=env,
        ).returncode
        == 0
    )


def window_manager_runs(env):
    return b"window id" in subprocess.run(
        ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, env=env
    ).stdout


def desktop_failed(what):
    """Ends a walk whose desktop did not start, saying why: the program has not run yet."""
    print(f"the desktop did not start: {what}", file=sys.stderr)
    raise SystemExit(DESKTOP_FAILED)


def start_desktop(processes, env, temp, keysyms):
    """The accessibility bus, openbox and Orca, in the session bus the walk runs in; returns
    Orca's log once Orca has started and fallen silent."""
    write_settings(env)
    processes.start("bus", [BUS_LAUNCHER, "--launch-immediately"], env)
    openbox = processes.start("openbox", ["openbox", "--sm-disable"], env)
    started = within(lambda: openbox.poll() is not None or window_manager_runs(env), 60)
    if not started or openbox.poll() is not None:
        ended = "" if openbox.poll() is None else f" (it ended with {openbox.returncode})"
        said = processes.output("openbox")
        screen = "takes" if virtual_screen.takes_connections(env["DISPLAY"]) else "takes no"
        desktop_failed(
            f"openbox did not start{ended}; it said:\n{said}\n"
            f"The virtual screen {env['DISPLAY']} now {screen} connections; Xvfb said:\n"
            + processes.output("xvfb")
        )
    bind_keys(keysyms, env)
    if not within(lambda: accessibility_bus_answers(env), 30):
        desktop_failed("the accessibility bus did not start")
    path = os.path.join(temp, "orca.log")
    orca = shutil.which("orca")
    script = ORCA_LINE_BUFFERED.replace("sys.argv_orca", repr(orca))
    # On a busy machine Orca now and then stalls while it starts; a new start goes on.
    for _ in range(3):
        log = OrcaLog(path)
        orca_process = processes.start("orca", [sys.executable, "-c", script, path], env)
        if within(lambda: log.spoke("Screen reader on"), 40):
            break
        orca_process.kill()
        orca_process.wait()
    else:
        desktop_failed("Orca did not start")
    log.settle()
    log.new()
    return log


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
