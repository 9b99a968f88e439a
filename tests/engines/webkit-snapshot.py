#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Shows a page in WebKitGTK, saves what it draws as PNG files and moves the pointer over it.

    webkit-snapshot.py URL WIDTH HEIGHT SETTLE_MS STEPS

The page is laid out at WIDTH x HEIGHT in a window that is never mapped (so the size is not
bound by the screen's) and runs SETTLE_MS milliseconds after it has loaded. STEPS is a JSON
array of steps, done in turn:
    ["snapshot", "file.png"]   the page as the engine draws it, frames and their bars included
    ["evaluate", "script"]     the script's value, printed as one line of JSON
    ["move", x, y], ["press", x, y], ["release", x, y]
                               the pointer, and its first button, at (x, y) of the page
GTK needs a display: run it under xvfb-run.
"""

import json
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import Gdk, GLib, Gtk, WebKit2  # noqa: E402

LIMIT_MS = 240000
# After a pointer event: two frames of the page's, so that it has restyled and drawn.
TWO_FRAMES = "await new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)));"
EVENT_TYPES = {
    "move": Gdk.EventType.MOTION_NOTIFY,
    "press": Gdk.EventType.BUTTON_PRESS,
    "release": Gdk.EventType.BUTTON_RELEASE,
}


def main():
    if len(sys.argv) != 6:
        sys.stderr.write(__doc__)
        return 2
    url = sys.argv[1]
    width, height, settle = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    steps = json.loads(sys.argv[5])
    outcome = {"code": 1, "held": False}

    def finish(code, message=None):
        outcome["code"] = code
        if message:
            sys.stderr.write(message + "\n")
        Gtk.main_quit()
        return False

    window = Gtk.OffscreenWindow()
    window.set_default_size(width, height)
    view = WebKit2.WebView()
    view.set_size_request(width, height)
    # Drawn in software: under Xvfb the composited path shows nothing in a snapshot.
    view.get_settings().set_hardware_acceleration_policy(WebKit2.HardwareAccelerationPolicy.NEVER)
    window.add(view)
    window.show_all()
    pointer = Gdk.Display.get_default().get_default_seat().get_pointer()

    def pointer_event(kind, x, y):
        event = Gdk.Event.new(EVENT_TYPES[kind])
        fields = event.motion if kind == "move" else event.button
        fields.window = view.get_window()
        fields.send_event = 1
        fields.time = Gtk.get_current_event_time()
        fields.x, fields.y = float(x), float(y)
        if kind == "move":
            fields.state = Gdk.ModifierType.BUTTON1_MASK if outcome["held"] else 0
        else:
            fields.button = 1
            outcome["held"] = kind == "press"
        event.set_device(pointer)
        view.event(event)

    def next_step():
        if not steps:
            return finish(0)
        step = steps.pop(0)
        if step[0] == "snapshot":
            view.get_snapshot(
                WebKit2.SnapshotRegion.VISIBLE,
                WebKit2.SnapshotOptions.NONE,
                None,
                snapshot_taken,
                step[1],
            )
        elif step[0] == "evaluate":
            view.evaluate_javascript(step[1], -1, None, None, None, evaluated)
        elif step[0] in EVENT_TYPES:
            pointer_event(*step)
            view.call_async_javascript_function(
                TWO_FRAMES, -1, None, None, None, None, drawn
            )
        else:
            return finish(2, "unknown step: %r" % (step,))
        return False

    def snapshot_taken(source, result, path):
        try:
            source.get_snapshot_finish(result).write_to_png(path)
        except GLib.Error as error:
            return finish(1, "snapshot failed: " + error.message)
        return next_step()

    def drawn(source, result):
        try:
            source.call_async_javascript_function_finish(result)
        except GLib.Error as error:
            return finish(1, "no frame drawn: " + error.message)
        return next_step()

    def evaluated(source, result):
        try:
            value = source.evaluate_javascript_finish(result)
        except GLib.Error as error:
            return finish(1, "script failed: " + error.message)
        print(value.to_json(0), flush=True)
        return next_step()

    def load_changed(_view, event):
        if event == WebKit2.LoadEvent.FINISHED:
            GLib.timeout_add(settle, next_step)

    def load_failed(_view, _event, failing_uri, error):
        finish(1, "could not load %s: %s" % (failing_uri, error.message))
        return True

    view.connect("load-changed", load_changed)
    view.connect("load-failed", load_failed)
    GLib.timeout_add(LIMIT_MS, finish, 1, "not done within %d ms" % LIMIT_MS)
    view.load_uri(url)
    Gtk.main()
    return outcome["code"]


if __name__ == "__main__":
    sys.exit(main())
