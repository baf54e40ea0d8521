#!/usr/bin/python3
"""Starts the real cpfcnpj on Wayland and reads it as a screen reader does.

Starts weston's headless backend on a socket of its own, in a private
runtime folder, and the accessibility bus inside the D-Bus session it is run
in (dbus-run-session); starts the program with Qt's wayland platform, its
connection passing through a relay (wayland_relay.py) that sees its windows.
Through AT-SPI it finds the window and its controls, writes into the free
field and toggles the radio items; it then closes the window with the
compositor's close event and wants exit status 0.

The headless backend has no input devices: no key or pointer event can reach
the program, and its window never gets the keyboard focus. What needs real
input or the focus is the X end-to-end test's (e2e_test.py).

Usage: dbus-run-session -- /usr/bin/python3 wayland_e2e_test.py --program PATH
"""

import contextlib
import os
import shutil
import socket
import sys
import tempfile

import pyatspi

from accessible import has_state, text_of
from desktop import start_accessibility_bus
from polling import Failure, expect, poll
from program import CAPTION, Program, check_stderr, wait_exit
from scenes import argument_parser, run_scenes
from wayland_relay import WaylandRelay


def accepts_connections(path):
    probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        probe.connect(path)
        return True
    except OSError:
        return False
    finally:
        probe.close()


class WestonDesktop:
    """Weston's headless backend, a relay to it and the accessibility bus."""

    def __init__(self, processes, runtime_dir):
        self.processes = processes
        self.runtime_dir = runtime_dir
        self.log = os.path.join(runtime_dir, "weston.log")
        self.env = {name: value for name, value in os.environ.items()
                    if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY")}
        self.env["XDG_RUNTIME_DIR"] = runtime_dir
        socket_name = f"cpfcnpj-weston-{os.getpid()}"
        weston = processes.start(
            ["weston", "--backend=headless-backend.so", "--socket=" + socket_name,
             "--idle-time=0", "--no-config", "--log=" + self.log], self.env)

        def started():
            if weston.poll() is not None:
                raise Failure("weston ended: " + self.log_tail())
            return accepts_connections(os.path.join(runtime_dir, socket_name))
        poll("weston's socket", started)
        self.relay = WaylandRelay(runtime_dir, socket_name + "-relay", socket_name)
        self.env["WAYLAND_DISPLAY"] = self.relay.name
        start_accessibility_bus(processes, self.env)

    def on_failure(self, name):
        print("weston's log ends:\n" + self.log_tail())

    def log_tail(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as log:
                return log.read()[-2000:]
        except OSError:
            return "(no log)"


def action(accessible, name):
    """Runs the AT-SPI action of that name on accessible."""
    actions = accessible.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if name not in names:
        raise Failure(f"{accessible.name!r} has the actions {names}, not {name!r}")
    actions.doAction(names.index(name))


def on_wayland(desktop, log):
    log("start on Wayland: the window and its controls on the accessibility bus")
    program = Program(desktop, desktop.program_path, platform="wayland")
    expect("the caption", program.frame.name, CAPTION)
    expect("Edit1", text_of(program.edit1), "")
    expect("Edit2", text_of(program.edit2), "")
    for item in (program.fisica, program.juridica):
        expect(f"{item.name} checked", has_state(item, pyatspi.STATE_CHECKED), False)

    log("the window as the compositor sees it: its title and application id")
    entry = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "desktop",
                         "cpfcnpj.desktop")
    app_id = os.path.splitext(os.path.basename(entry))[0]
    poll("the main window's title and application id on the compositor",
         lambda: (CAPTION, app_id) in desktop.relay.windows())

    log("text written into the free field through AT-SPI")
    text = "Campo livre: ç é º"
    if not program.edit2.queryEditableText().setTextContents(text):
        raise Failure("the free field refused its text")
    program.wait_text(program.edit2, text)

    log("the radio items toggled through AT-SPI: one checked at a time")
    action(program.juridica, "Toggle")
    poll("JURIDICA checked", lambda: has_state(program.juridica, pyatspi.STATE_CHECKED))
    expect("FISICA checked", has_state(program.fisica, pyatspi.STATE_CHECKED), False)
    action(program.fisica, "Toggle")
    poll("FISICA checked", lambda: has_state(program.fisica, pyatspi.STATE_CHECKED))
    poll("JURIDICA unchecked", lambda: not has_state(program.juridica, pyatspi.STATE_CHECKED))
    expect("message boxes", program.boxes(), [])

    log("closing the window from the compositor: exit status 0")
    expect("windows closed", desktop.relay.close_window(CAPTION), 1)
    status = wait_exit(program.process)
    stderr = program.process.stderr.read()
    check_stderr(stderr)
    expect("the exit status", status, 0)
    expect("the program's messages", stderr, "")


def main():
    parser = argument_parser()
    parser.add_argument("--program", required=True)
    args = parser.parse_args()

    @contextlib.contextmanager
    def setup(processes, log):
        runtime_dir = tempfile.mkdtemp(prefix="cpfcnpj-wayland-")
        os.chmod(runtime_dir, 0o700)
        desktop = None
        try:
            desktop = WestonDesktop(processes, runtime_dir)
            desktop.program_path = os.path.abspath(args.program)
            yield desktop
        finally:
            processes.stop()
            if desktop:
                desktop.relay.stop()
            shutil.rmtree(runtime_dir, ignore_errors=True)

    return run_scenes("wayland e2e", [on_wayland], setup, only=args.scenes)


if __name__ == "__main__":
    sys.exit(main())
