#!/usr/bin/python3
"""Shows a page in WebKitGTK and saves what it draws as a PNG.

    webkit-snapshot.py URL OUT.png WIDTH HEIGHT SETTLE_MS [SCRIPT]

The page is laid out at WIDTH x HEIGHT in a window that is never mapped (so the size is not
bound by the screen's), runs SETTLE_MS milliseconds after it has loaded and is then drawn as
the engine draws it, frames and their scroll bars included. SCRIPT, when given, is evaluated
in the page after the snapshot and its value printed to standard output as JSON.
GTK needs a display: run it under xvfb-run.
"""

import json
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

LIMIT_MS = 60000


def main():
    if len(sys.argv) not in (6, 7):
        sys.stderr.write(__doc__)
        return 2
    url, out = sys.argv[1], sys.argv[2]
    width, height, settle = int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
    script = sys.argv[6] if len(sys.argv) == 7 else None
    outcome = {"code": 1}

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

    def evaluated(source, result):
        try:
            value = source.evaluate_javascript_finish(result)
        except GLib.Error as error:
            return finish(1, "script failed: " + error.message)
        print(value.to_json(0))
        return finish(0)

    def snapshot_taken(source, result):
        try:
            surface = source.get_snapshot_finish(result)
        except GLib.Error as error:
            return finish(1, "snapshot failed: " + error.message)
        surface.write_to_png(out)
        if script is None:
            return finish(0)
        view.evaluate_javascript(script, -1, None, None, None, evaluated)
        return False

    def take_snapshot():
        view.get_snapshot(
            WebKit2.SnapshotRegion.VISIBLE, WebKit2.SnapshotOptions.NONE, None, snapshot_taken
        )
        return False

    def load_changed(_view, event):
        if event == WebKit2.LoadEvent.FINISHED:
            GLib.timeout_add(settle, take_snapshot)

    def load_failed(_view, _event, failing_uri, error):
        finish(1, "could not load %s: %s" % (failing_uri, error.message))
        return True

    view.connect("load-changed", load_changed)
    view.connect("load-failed", load_failed)
    GLib.timeout_add(LIMIT_MS, finish, 1, "no snapshot within %d ms" % LIMIT_MS)
    view.load_uri(url)
    Gtk.main()
    return outcome["code"]


if __name__ == "__main__":
    sys.exit(main())
