#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
"""A screen reader's part for the page switch benchmark: it listens to focus, state and
children events and, as a reader does, reads the name, role and states of what each names and
of every object that comes. Prints "listening" once its listeners are registered.

Usage: reader_client.py
"""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def read(o, depth):
    try:
        o.get_name()
        o.get_role()
        o.get_state_set()
        n = o.get_child_count()
    except GLib.Error:
        return
    if depth > 0:
        for i in range(min(n, 40)):
            try:
                child = o.get_child_at_index(i)
            except GLib.Error:
                continue
            if child is not None:
                read(child, depth - 1)


def on_event(event):
    came = event.type.startswith("object:children-changed:add")
    if came and isinstance(event.any_data, Atspi.Accessible):
        read(event.any_data, 3)
    elif event.source is not None:
        read(event.source, 0)


Atspi.set_timeout(2000, 2000)
listener = Atspi.EventListener.new(on_event)
for kind in ("focus:", "object:state-changed:", "object:children-changed:",
             "object:property-change:accessible-name", "window:activate"):
    listener.register(kind)
print("listening", flush=True)
sys.exit(Atspi.event_main())
