# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
"""A virtual X server for the tests that drive a real display, on a display it picks itself so
that runs side by side never race for one."""

import os
import subprocess
import time

STARTS = 5


def takes_connections(display):
    asked = subprocess.run(["xprop", "-display", display, "-root"], capture_output=True)
    return asked.returncode == 0


def state(server, display):
    """What a failure report says of the server: whether it runs and takes connections."""
    if server.poll() is not None:
        return f"the virtual screen {display} had ended ({server.returncode})"
    if not takes_connections(display):
        return f"the virtual screen {display} still runs but takes no connection"
    return f"the virtual screen {display} still runs and takes connections"


def start(launch, log_path):
    """Starts Xvfb through LAUNCH(args, pass_fds) until one answers and takes a connection;
    returns the server and its display (":N"). Raises SystemExit with what the servers said
    when none does.

    The server writes its number, then a new line, and ends if the pipe is shut between the two:
    the answer is read to its end, which comes when the server closes the pipe."""
    for _ in range(STARTS):
        read, write = os.pipe()
        try:
            args = ["Xvfb", "-displayfd", str(write), "-nolisten", "tcp", "-screen", "0", "1024x768x24"]
            server = launch(args, [write])
        finally:
            os.close(write)
        with os.fdopen(read) as pipe:
            answer = pipe.read().strip()
        display = ":" + answer
        if answer.isdigit():
            end = time.monotonic() + 30
            while server.poll() is None and time.monotonic() < end:
                if takes_connections(display):
                    return server, display
                time.sleep(0.1)
        if server.poll() is None:
            server.kill()
        server.wait()
    try:
        with open(log_path, errors="replace") as log:
            said = log.read()
    except OSError:
        said = ""
    raise SystemExit(f"FAIL: no virtual screen takes connections; Xvfb said:\n{said}")
