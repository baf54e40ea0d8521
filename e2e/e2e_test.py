#!/usr/bin/python3
"""Drives the real cpfcnpj as a person does and reads it as a screen reader does.

Starts its own X server (Xvfb, on a display it picks itself), a window
manager (openbox) and the accessibility bus inside the D-Bus session it is run
in (dbus-run-session). Types with real X key events and clicks with the real
pointer (xdotool); reads the window through AT-SPI (pyatspi). Every wait polls
for a state with a time limit. Writes a screenshot of each scene to --shots.
Stops every process it started, by its id, whatever happens.

Usage: dbus-run-session -- /usr/bin/python3 e2e_test.py --program PATH --shots DIR
"""

import argparse
import contextlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

import pyatspi
from gi.repository import Atspi, GLib

TIMEOUT = 15.0  # seconds for any one state to be reached

# What the program shows, as the screen reader reads it.
CAPTION = "Desenvolvido pela equipe cpfcnpj"
EDIT1 = "Número do CPF ou CNPJ"
EDIT2 = "Campo livre"
FISICA = "Pessoa física (CPF)"
JURIDICA = "Pessoa jurídica (CNPJ)"
GENERAL = "O Nº do CPF/CNPJ não é válido "
# A line of a report of AddressSanitizer, LeakSanitizer or UBSan.
SANITIZER_REPORT = re.compile(r"(ERROR|WARNING): \w*Sanitizer|runtime error:|SUMMARY: \w*Sanitizer")


class Failure(AssertionError):
    pass


def pump():
    """Lets the accessibility library take in the events it has been sent."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def poll(what, probe, timeout=TIMEOUT):
    """Calls probe until it returns something true; returns that."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        pump()
        try:
            value = probe()
            if value:
                return value
        except Exception as error:  # the tree can change under a query
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise Failure(f"timed out waiting for {what}{detail}")
        time.sleep(0.02)


def run(*args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs).stdout


class Processes:
    """The processes this test started; stop() ends them all by their ids."""

    def __init__(self):
        self.started = []

    def start(self, args, env, **kwargs):
        """Starts `args`; stdin and stdout on /dev/null and stderr a text pipe,
        unless `kwargs` say otherwise."""
        for stream, default in (("stdin", subprocess.DEVNULL), ("stdout", subprocess.DEVNULL),
                                ("stderr", subprocess.PIPE)):
            kwargs.setdefault(stream, default)
        kwargs.setdefault("text", True)
        process = subprocess.Popen(args, env=env, **kwargs)
        self.started.append(process)
        return process

    def stop(self):
        for process in reversed(self.started):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


# The window managers a test can ask for: the command, and the name it gives
# itself on the root window (wmctrl -m).
OPENBOX = (("openbox",), "Openbox")
XFWM4 = (("xfwm4", "--compositor=off"), "Xfwm4")


def start_window_manager(processes, env, window_manager=OPENBOX):
    """Starts `window_manager` (OPENBOX, XFWM4 or one like them) on the
    display of env and waits until it names itself on the root window;
    returns its process."""
    args, name = window_manager
    process = processes.start(list(args), env)

    def named():
        if process.poll() is not None:
            raise Failure(f"{args[0]} ended: " + process.stderr.read())
        info = subprocess.run(["wmctrl", "-m"], env=env, capture_output=True, text=True)
        return info.returncode == 0 and f"Name: {name}\n" in info.stdout
    poll(f"the window manager {name}", named)
    return process


def start_x(processes, env):
    """Starts Xvfb, on a display it picks itself, and openbox on it; sets
    env["DISPLAY"] to that display. Returns openbox's process."""
    read_end, write_end = os.pipe()
    xvfb = processes.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                            "-nolisten", "tcp", "-noreset"], env, pass_fds=(write_end,))
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        raise Failure("Xvfb did not start: " + xvfb.stderr.read())
    env["DISPLAY"] = ":" + number
    return start_window_manager(processes, env)


def run_test(name, body, needs_session_bus=True):
    """Runs body(processes, log) as a test's main: log(text) prints a line
    with the seconds since the start, every process started through
    `processes` is stopped afterwards, whatever happens, also on SIGTERM from
    a test runner that gives up. Returns the exit status: 0 when body
    returns, 1 (after its traceback and "<name>: FAILED") when it raises."""
    if needs_session_bus and "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        print("run this inside dbus-run-session", file=sys.stderr)
        return 2
    started = time.monotonic()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(f"{name}: stopped by SIGTERM"))

    def log(text):
        print(f"[{time.monotonic() - started:6.2f}s] {text}", flush=True)

    processes = Processes()
    try:
        body(processes, log)
    except Exception:
        traceback.print_exc()
        print(f"{name}: FAILED", flush=True)
        return 1
    finally:
        processes.stop()
    log("all scenes passed")
    return 0


def run_desktop_scenes(name, failure_shot, scenes):
    """A test's main over an X desktop: reads --program and --shots, then runs
    each scene(desktop, program_path, log) in turn with run_test, a
    screenshot named `failure_shot` taken if one fails."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    path = os.path.abspath(args.program)

    def body(processes, log):
        desktop = Desktop(processes, args.shots)
        with desktop.shot_on_failure(failure_shot):
            for scene in scenes:
                scene(desktop, path, log)

    return run_test(name, body)


def start_accessibility_bus(processes, env):
    """Starts the accessibility bus in this D-Bus session and waits for it.

    It waits for the launcher to own its name before asking it anything: a
    question sent earlier would have D-Bus start a second launcher."""
    processes.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env)
    poll("the accessibility bus launcher", lambda: "boolean true" in subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
         "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
        capture_output=True, text=True).stdout)
    poll("the accessibility bus", lambda: subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
         "/org/a11y/bus", "org.a11y.Bus.GetAddress"], capture_output=True).returncode == 0)


class Desktop:
    """The X display, its window manager and the accessibility bus."""

    def __init__(self, processes, shots):
        self.processes = processes
        self.shots = shots
        self.env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"):
            self.env.pop(name, None)
        self.window_manager = start_x(processes, self.env)
        os.environ["DISPLAY"] = self.env["DISPLAY"]
        start_accessibility_bus(processes, self.env)

    def use_window_manager(self, window_manager):
        """Ends the running window manager and starts `window_manager` in its
        place (start_window_manager)."""
        self.window_manager.terminate()
        self.window_manager.wait(timeout=TIMEOUT)
        self.window_manager = start_window_manager(self.processes, self.env, window_manager)

    @contextlib.contextmanager
    def shot_on_failure(self, name):
        """Takes a screenshot named `name` when the block raises."""
        try:
            yield
        except Exception:
            try:
                self.shot(name)
                print(f"screenshot of the failure: {os.path.join(self.shots, name + '.png')}")
            except Exception:
                pass
            raise

    def xdotool(self, *args):
        run("xdotool", *args, env=self.env)

    def keys(self, *keys):
        for key in keys:
            self.xdotool("key", "--clearmodifiers", key)

    def type(self, text):
        self.xdotool("type", "--delay", "30", text)

    def click(self, accessible, button=1):
        x, y, w, h = extents(accessible)
        self.xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", str(button))

    def shot(self, name):
        run("import", "-window", "root", os.path.join(self.shots, name + ".png"), env=self.env)


# AT-SPI look-ups. Nothing is cached between calls: each reads the live tree.

def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def find_all(root, predicate):
    found, stack = [], [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        if predicate(node):
            found.append(node)
        stack.extend(reversed(children(node)))
    return found


def find(root, role, name):
    matches = find_all(root, lambda a: a.getRole() == role and a.name == name)
    if len(matches) != 1:
        raise Failure(f"{len(matches)} objects of role {role} named {name!r}")
    return matches[0]


def has_state(accessible, state):
    return accessible.getState().contains(state)


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def caret_of(accessible):
    return accessible.queryText().caretOffset


def extents(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


class Program:
    """One running copy of the program and its window as AT-SPI shows it."""

    def __init__(self, desktop, path, platform="xcb"):
        self.desktop = desktop
        env = dict(desktop.env, QT_QPA_PLATFORM=platform, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   LC_ALL="C.UTF-8", LANGUAGE="")
        self.process = desktop.processes.start([path], env)
        self.app = poll("the program on the accessibility bus", self._find_app)
        Atspi.Accessible.set_cache_mask(self.app, Atspi.Cache.NONE)
        self.frame = poll("the main window", lambda: self._frame(CAPTION))
        self.edit1 = find(self.frame, pyatspi.ROLE_TEXT, EDIT1)
        self.edit2 = find(self.frame, pyatspi.ROLE_TEXT, EDIT2)
        self.fisica = find(self.frame, pyatspi.ROLE_RADIO_BUTTON, FISICA)
        self.juridica = find(self.frame, pyatspi.ROLE_RADIO_BUTTON, JURIDICA)

    def _find_app(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        if self.process.poll() is not None:
            raise Failure("the program ended: " + self.process.stderr.read())
        return None

    def _frame(self, caption):
        for window in children(self.app):
            if window.getRole() == pyatspi.ROLE_FRAME and window.name == caption:
                return window
        return None

    def wait_focus(self, accessible):
        name = accessible.name
        poll(f"the focus in {name!r}", lambda: has_state(accessible, pyatspi.STATE_FOCUSED))

    def wait_text(self, accessible, text, caret=None):
        def ok():
            return text_of(accessible) == text and (caret is None or caret_of(accessible) == caret)
        try:
            poll(f"{accessible.name!r} to read {text!r}", ok)
        except Failure as failure:
            raise Failure(f"{failure}; it reads {text_of(accessible)!r} "
                          f"with the caret at {caret_of(accessible)}") from None

    def boxes(self):
        return [w for w in children(self.app)
                if w.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)
                and has_state(w, pyatspi.STATE_SHOWING)]

    def box(self):
        """The open message box: (caption, text, its OK button)."""
        box = poll("a message box", lambda: (self.boxes() or [None])[0])
        labels = [a.name for a in find_all(box, lambda a: a.getRole() == pyatspi.ROLE_LABEL)
                  if a.name]
        buttons = find_all(box, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON)
        if [b.name for b in buttons] != ["OK"]:
            raise Failure(f"the box has the buttons {[b.name for b in buttons]}")
        return box.name, labels, buttons[0]

    def wait_no_box(self):
        poll("the message box to close", lambda: not self.boxes())

    def window_id(self):
        def find_id():
            for line in run("wmctrl", "-lp", env=self.desktop.env).splitlines():
                fields = line.split(None, 4)
                if int(fields[2]) == self.process.pid and fields[4:] == [CAPTION]:
                    return fields[0]
            return None
        return poll("the main window on the X server", find_id)

    def outer_geometry(self):
        wid = self.window_id()
        env = self.desktop.env
        info = run("xwininfo", "-id", wid, env=env)
        values = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        x, y = int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
        w, h = int(values["Width"]), int(values["Height"])
        extents_line = run("xprop", "-id", wid, "_NET_FRAME_EXTENTS", env=env)
        left, right, top, bottom = (int(v) for v in extents_line.split("=")[1].split(","))
        return x - left, y - top, w + left + right, h + top + bottom

    def visible_windows(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                str(self.process.pid), ""],
                               env=self.desktop.env, capture_output=True, text=True)
        return set(found.stdout.split())

    def wait_exit(self):
        poll("the program to end", lambda: self.process.poll() is not None)
        stderr = self.process.stderr.read()
        if SANITIZER_REPORT.search(stderr):
            raise Failure("a sanitizer report on the program's stderr:\n" + stderr)
        return self.process.returncode


def expect(what, got, want):
    if got != want:
        raise Failure(f"{what}: got {got!r}, want {want!r}")


def clear_edit1(desktop, program):
    desktop.click(program.edit1)
    program.wait_focus(program.edit1)
    desktop.keys("End", "shift+Home", "Delete")
    program.wait_text(program.edit1, "")


def close_box(desktop, program, caption, text, how):
    got_caption, labels, ok = program.box()
    expect("the box's caption", got_caption, caption)
    expect("the box's text", labels, [text])
    if how == "click":
        desktop.click(ok)
    else:
        desktop.keys(how)
    program.wait_no_box()


def scenes(desktop, program_path, log):
    program = Program(desktop, program_path)
    title = os.path.basename(program_path).split(".")[0]
    title = title[:1] + title[1:].lower()

    log("start: outer geometry, caption, first focus")
    poll("the outer geometry 192, 114, 375 x 123",
         lambda: program.outer_geometry() == (192, 114, 375, 123))
    expect("the caption", program.frame.name, CAPTION)
    entry = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "desktop",
                         "cpfcnpj.desktop")
    wm_class = [line.split("=", 1)[1].strip() for line in open(entry, encoding="utf-8")
                if line.startswith("StartupWMClass=")]
    expect("WM_CLASS", run("xprop", "-id", program.window_id(), "WM_CLASS", env=desktop.env).strip(),
           f'WM_CLASS(STRING) = "{wm_class[0]}", "{wm_class[0]}"')
    program.wait_focus(program.edit2)
    expect("Edit1", text_of(program.edit1), "")
    expect("Edit2", text_of(program.edit2), "")
    for item in (program.fisica, program.juridica):
        expect(f"{item.name} checked", has_state(item, pyatspi.STATE_CHECKED), False)
    desktop.shot("01-start")

    log("tab order with no kind selected")
    for key, target in (("Tab", program.edit1), ("Tab", program.edit2),
                        ("shift+Tab", program.edit1), ("shift+Tab", program.edit2)):
        desktop.keys(key)
        program.wait_focus(target)
    desktop.shot("02-tab-no-kind")

    log("tab order with JURIDICA selected; arrows move to FISICA")
    desktop.click(program.juridica)
    poll("JURIDICA checked", lambda: has_state(program.juridica, pyatspi.STATE_CHECKED))
    program.wait_focus(program.juridica)
    for target in (program.edit2, program.edit1, program.juridica):
        desktop.keys("Tab")
        program.wait_focus(target)
    desktop.keys("Left")
    program.wait_focus(program.fisica)
    poll("FISICA checked", lambda: has_state(program.fisica, pyatspi.STATE_CHECKED))
    desktop.shot("03-tab-with-kind")

    log("typing a CPF digit by digit")
    desktop.click(program.edit1)
    program.wait_focus(program.edit1)
    shown = ["1", "12", "123", "123.4", "123.45", "123.456", "123.456.7", "123.456.78",
             "123.456.789", "123.456.789-0", "123.456.789-01", "123.456.789-01"]
    for digit, text in zip("123456789012", shown):
        desktop.keys(digit)
        program.wait_text(program.edit1, text, caret=len(text))
    desktop.shot("04-cpf-typed")

    log("the CPF check-digit message")
    desktop.click(program.edit2)
    close_box(desktop, program, title, "O CPF Nº 12345678901, não é válido ", "Return")
    program.wait_focus(program.edit2)
    expect("Edit1 after the message", text_of(program.edit1), "123.456.789-01")

    log("an edit in the middle: the chain of four runs")
    desktop.click(program.edit1)
    program.wait_focus(program.edit1)
    desktop.keys("End", *["Left"] * 10)
    poll("the caret at 4", lambda: caret_of(program.edit1) == 4)
    desktop.keys("9")
    program.wait_text(program.edit1, "123.945.67--89-", caret=15)
    desktop.shot("05-edit-in-the-middle")

    log("the general message, then the field empty and focused")
    desktop.click(program.edit2)
    program.box()
    desktop.shot("06-general-message")
    close_box(desktop, program, title, GENERAL, "click")
    program.wait_focus(program.edit1)
    program.wait_text(program.edit1, "")

    log("a valid CPF: no message, the focus goes on")
    desktop.type("52091384615")
    program.wait_text(program.edit1, "520.913.846-15", caret=14)
    desktop.keys("Tab")
    program.wait_focus(program.fisica)
    expect("message boxes", program.boxes(), [])
    desktop.shot("07-valid-cpf")

    log("the conversion error's report")
    clear_edit1(desktop, program)
    desktop.type("12345678909")
    program.wait_text(program.edit1, "123.456.789-09")
    desktop.keys("Home", *["Right"] * 5, "BackSpace")
    program.wait_text(program.edit1, "123.56..789-09", caret=14)
    desktop.click(program.edit2)
    program.box()
    desktop.shot("08-conversion-error")
    close_box(desktop, program, title, "'.' is not a valid integer value.", "Escape")
    program.wait_focus(program.edit2)
    expect("Edit1 after the report", text_of(program.edit1), "123.56..789-09")

    log("Ctrl+V refused in Edit1; the context menu's Paste accepted")
    desktop.type("11222333000181")
    program.wait_text(program.edit2, "11222333000181")
    desktop.keys("ctrl+a", "ctrl+c")
    clear_edit1(desktop, program)
    desktop.click(program.juridica)
    poll("JURIDICA checked", lambda: has_state(program.juridica, pyatspi.STATE_CHECKED))
    desktop.click(program.edit1)
    program.wait_focus(program.edit1)
    desktop.keys("ctrl+v")
    expect("Edit1 after Ctrl+V", text_of(program.edit1), "")
    # Qt leaves popup menus out of the accessibility tree: the menu is seen
    # as a new window of the program's on the X server, and its Paste item
    # chosen with its mnemonic.
    windows_before = program.visible_windows()
    desktop.click(program.edit1, button=3)
    poll("the context menu", lambda: program.visible_windows() - windows_before)
    desktop.shot("09-context-menu")
    desktop.keys("p")
    program.wait_text(program.edit1, "11.222.333/0001-81", caret=18)
    desktop.keys("Tab")
    program.wait_focus(program.juridica)
    expect("message boxes", program.boxes(), [])

    log("typing a CNPJ digit by digit, and its check-digit message")
    clear_edit1(desktop, program)
    shown = ["1", "12", "12.3", "12.34", "12.345", "12.345.6", "12.345.67", "12.345.678",
             "12.345.678/9", "12.345.678/90", "12.345.678/901", "12.345.678/9012",
             "12.345.678/9012-3", "12.345.678/9012-34", "12.345.678/9012-34"]
    for digit, text in zip("123456789012345", shown):
        desktop.keys(digit)
        program.wait_text(program.edit1, text, caret=len(text))
    desktop.shot("10-cnpj-typed")
    desktop.click(program.edit2)
    close_box(desktop, program, title, "O CNPJ Nº 12345678901234, não é válido ", "Return")
    program.wait_focus(program.edit2)

    log("closing the window: exit status 0, no message")
    desktop.click(program.edit1)
    program.wait_focus(program.edit1)
    desktop.keys("End", "BackSpace")
    program.wait_text(program.edit1, "12.345.678/9012-3")
    run("wmctrl", "-i", "-c", program.window_id(), env=desktop.env)
    expect("the exit status", program.wait_exit(), 0)
    desktop.shot("11-closed")


def copy_named_demo(desktop, program_path, log, folder):
    log("a copy named DEMO.EXE: its messages are captioned Demo")
    copy = os.path.join(folder, "DEMO.EXE")
    shutil.copy2(program_path, copy)
    program = Program(desktop, copy)
    program.wait_focus(program.edit2)
    desktop.click(program.edit1)
    program.wait_focus(program.edit1)
    desktop.type("1")
    program.wait_text(program.edit1, "1")
    desktop.keys("Tab")
    program.box()
    desktop.shot("12-demo-caption")
    close_box(desktop, program, "Demo", GENERAL, "Return")
    program.wait_focus(program.edit1)
    run("wmctrl", "-i", "-c", program.window_id(), env=desktop.env)
    expect("the exit status", program.wait_exit(), 0)


def named_demo(desktop, program_path, log):
    with tempfile.TemporaryDirectory() as folder:
        copy_named_demo(desktop, program_path, log, folder)


def main():
    return run_desktop_scenes("e2e", "failure", (scenes, named_demo))


if __name__ == "__main__":
    sys.exit(main())
