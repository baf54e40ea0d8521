"""What every end-to-end script shares: its child processes, the desktop, the
program and its window, polling, and the runner of named scenes.

Every wait polls for the state it needs, with a limit (TIMEOUT, or
CPFCNPJ_E2E_TIMEOUT in the environment) that holds on a slow, busy machine:
a limit only costs time when a test fails anyway. Every process started
through Processes is ended by its id when the script ends, also on SIGTERM
from a test runner that gives up.
"""

import argparse
import contextlib
import os
import re
import signal
import subprocess
import sys
import time
import traceback

import pyatspi
from gi.repository import Atspi, GLib

TIMEOUT = float(os.environ.get("CPFCNPJ_E2E_TIMEOUT", "60"))  # seconds for any one state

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


def poll(what, probe, timeout=None):
    """Calls probe until it returns something true; returns that. A Failure
    the probe raises (the process it waits for ended, say) ends the wait at
    once; other errors (the accessibility tree changing under a query) are
    tried again."""
    deadline = time.monotonic() + (TIMEOUT if timeout is None else timeout)
    last_error = None
    while True:
        pump()
        try:
            value = probe()
            if value:
                return value
        except Failure:
            raise
        except Exception as error:
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise Failure(f"timed out waiting for {what}{detail}")
        time.sleep(0.02)


def expect(what, got, want):
    if got != want:
        raise Failure(f"{what}: got {got!r}, want {want!r}")


def run(*args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs).stdout


class Processes:
    """The processes a script started; stop() ends them all by their ids."""

    def __init__(self):
        self.started = []
        self.lasting = set()   # the desktop's own, which outlive a scene

    def start(self, args, env, lasting=False, **kwargs):
        """Starts `args`; stdin and stdout on /dev/null and stderr a text pipe,
        unless `kwargs` say otherwise. A lasting process is the desktop's:
        end_scene() leaves it running."""
        for stream, default in (("stdin", subprocess.DEVNULL), ("stdout", subprocess.DEVNULL),
                                ("stderr", subprocess.PIPE)):
            kwargs.setdefault(stream, default)
        kwargs.setdefault("text", True)
        process = subprocess.Popen(args, env=env, **kwargs)
        self.started.append(process)
        if lasting:
            self.lasting.add(process)
        return process

    def add(self, process):
        """Takes a process started elsewhere into the ones stopped at the end."""
        self.started.append(process)
        return process

    @staticmethod
    def end(process):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def end_scene(self, mark):
        """Ends what a scene started after `mark` (len(started) at its start)
        and left running, such as a program it did not get to close."""
        for process in reversed(self.started[mark:]):
            if process not in self.lasting:
                self.end(process)

    def stop(self):
        for process in reversed(self.started):
            self.end(process)


# The runner.

def scene_name(scene):
    return scene.__name__ if hasattr(scene, "__name__") else scene[0]


def run_scenes(name, scenes, setup=None, needs_session_bus=True):
    """A script's main: runs each scene in turn and returns the exit status.

    `scenes` is a list of functions, or of (name, function) rows; each is
    called as scene(context, log), where `context` is what the context
    manager setup(processes, log) yields (None without one) and log(text)
    prints a line with the seconds since the start. Every scene runs, also
    after one failed; a failed one's traceback is printed, the context's
    on_failure(name) called where it has one (a screenshot of the display),
    and the processes it left running ended. Returns 0 when every scene
    passed, 1 when one failed or setup did."""
    if needs_session_bus and "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        print("run this inside dbus-run-session", file=sys.stderr)
        return 2
    started = time.monotonic()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(f"{name}: stopped by SIGTERM"))

    def log(text):
        print(f"[{time.monotonic() - started:6.2f}s] {text}", flush=True)

    processes = Processes()
    failed = []
    try:
        with (setup(processes, log) if setup else contextlib.nullcontext()) as context:
            for scene in scenes:
                title, body = (scene.__name__, scene) if callable(scene) else scene
                log(f"scene {title}")
                mark = len(processes.started)
                scene_started = time.monotonic()
                try:
                    body(context, log)
                    log(f"PASS {title} ({time.monotonic() - scene_started:.1f} s)")
                except Exception:
                    traceback.print_exc()
                    log(f"FAIL {title} ({time.monotonic() - scene_started:.1f} s)")
                    failed.append(title)
                    hook = getattr(context, "on_failure", None)
                    if hook:
                        try:
                            hook(f"{name}-failure-{title}")
                        except Exception as error:
                            print(f"no screenshot of the failure: {error!r}")
                finally:
                    processes.end_scene(mark)
    except Exception:
        traceback.print_exc()
        print(f"{name}: FAILED before its scenes ended", flush=True)
        return 1
    finally:
        processes.stop()
    if failed:
        print(f"{name}: FAILED {len(failed)} of {len(scenes)} scenes: {', '.join(failed)}",
              flush=True)
        return 1
    log(f"{name}: all {len(scenes)} scenes passed")
    return 0


def run_desktop_scenes(name, scenes, **desktop_options):
    """run_scenes over an X desktop (Desktop): reads --program and --shots;
    each scene is called as scene(desktop, log) with desktop.program_path
    the program's absolute path."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)

    @contextlib.contextmanager
    def setup(processes, log):
        desktop = Desktop(processes, args.shots, **desktop_options)
        desktop.program_path = os.path.abspath(args.program)
        yield desktop

    return run_scenes(name, scenes, setup, needs_session_bus=desktop_options.get("accessibility", True))


# The desktop.

# The window managers a test can ask for: the command, and the name it gives
# itself on the root window (wmctrl -m).
OPENBOX = (("openbox",), "Openbox")
XFWM4 = (("xfwm4", "--compositor=off"), "Xfwm4")


def start_window_manager(processes, env, window_manager=OPENBOX):
    """Starts `window_manager` (OPENBOX, XFWM4 or one like them) on the
    display of env and waits until it names itself on the root window;
    returns its process."""
    args, name = window_manager
    process = processes.start(list(args), env, lasting=True)

    def named():
        if process.poll() is not None:
            raise Failure(f"{args[0]} ended: " + process.stderr.read())
        info = subprocess.run(["wmctrl", "-m"], env=env, capture_output=True, text=True)
        return info.returncode == 0 and f"Name: {name}\n" in info.stdout
    poll(f"the window manager {name}", named)
    return process


def start_x(processes, env, window_manager=OPENBOX):
    """Starts Xvfb, on a display it picks itself, and the window manager on
    it; sets env["DISPLAY"] to that display. Returns the window manager's
    process."""
    read_end, write_end = os.pipe()
    xvfb = processes.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                            "-nolisten", "tcp", "-noreset"], env, lasting=True,
                           pass_fds=(write_end,))
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        raise Failure("Xvfb did not start: " + xvfb.stderr.read())
    env["DISPLAY"] = ":" + number
    return start_window_manager(processes, env, window_manager)


def start_accessibility_bus(processes, env):
    """Starts the accessibility bus in this D-Bus session and waits for it.

    It waits for the launcher to own its name before asking it anything: a
    question sent earlier would have D-Bus start a second launcher."""
    processes.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env,
                    lasting=True)
    poll("the accessibility bus launcher", lambda: "boolean true" in subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
         "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
        capture_output=True, text=True).stdout)
    poll("the accessibility bus", lambda: subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
         "/org/a11y/bus", "org.a11y.Bus.GetAddress"], capture_output=True).returncode == 0)


class Desktop:
    """The X display (Xvfb), its window manager and, unless told otherwise,
    the accessibility bus of the D-Bus session the script runs in. Without
    a session bus (session_bus=False) its programs get none."""

    def __init__(self, processes, shots, accessibility=True, session_bus=True, type_delay=30):
        self.processes = processes
        self.shots = shots
        self.type_delay = type_delay
        dropped = ["WAYLAND_DISPLAY", "XAUTHORITY"]
        if not session_bus:
            dropped.append("DBUS_SESSION_BUS_ADDRESS")
        # Qt's settings are each test's own (the platform, a scale factor).
        self.env = {k: v for k, v in os.environ.items()
                    if k not in dropped and not k.startswith("QT_")}
        self.window_manager = start_x(processes, self.env)
        self.window_manager_kind = OPENBOX
        os.environ["DISPLAY"] = self.env["DISPLAY"]
        if accessibility:
            start_accessibility_bus(processes, self.env)

    def use_window_manager(self, window_manager):
        """Makes `window_manager` (OPENBOX, XFWM4 or one like them) the
        running one: ends the one running unless it is that one, and starts
        it in its place (start_window_manager)."""
        if self.window_manager_kind == window_manager and self.window_manager.poll() is None:
            return
        Processes.end(self.window_manager)
        self.window_manager = start_window_manager(self.processes, self.env, window_manager)
        self.window_manager_kind = window_manager

    def on_failure(self, name):
        if self.shots:
            self.shot(name)
            print(f"screenshot of the failure: {os.path.join(self.shots, name + '.png')}")

    def xdotool(self, *args):
        return run("xdotool", *args, env=self.env)

    def keys(self, *keys):
        for key in keys:
            self.xdotool("key", "--clearmodifiers", key)

    def type(self, text):
        self.xdotool("type", "--delay", str(self.type_delay), text)

    def click(self, accessible, button=1):
        x, y, w, h = extents(accessible)
        self.click_at(x + w // 2, y + h // 2, button)

    def click_at(self, x, y, button=1):
        self.xdotool("mousemove", str(x), str(y), "click", str(button))

    def shot(self, name):
        run("import", "-window", "root", os.path.join(self.shots, name + ".png"), env=self.env)

    def windows_named(self, name):
        """The visible windows titled exactly `name` (its characters taken
        literally, not as a pattern)."""
        literal = re.sub(r"([][(){}.*+?^$|\\])", r"\\\1", name)
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{literal}$"],
                               env=self.env, capture_output=True, text=True)
        return found.stdout.split()

    def selection(self, which="clipboard"):
        """The text on the X selection `which`, or None where nobody serves it."""
        got = subprocess.run(["xclip", "-o", "-selection", which], env=self.env,
                             capture_output=True, timeout=10)
        return got.stdout.decode("utf-8", "replace") if got.returncode == 0 else None

    def set_selection(self, which, text):
        """Has xclip serve `text` on the X selection `which` until another
        client takes it, and waits until it is served: xclip takes the
        selection after it has started, on its own time."""
        server = self.processes.start(["xclip", "-quiet", "-i", "-selection", which], self.env,
                                      stdin=subprocess.PIPE)
        server.stdin.write(text)
        server.stdin.close()
        poll(f"{which} to hold {text!r}", lambda: self.selection(which) == text)


# Windows on the X server.

def xwininfo(env, window):
    info = run("xwininfo", "-id", window, env=env)
    return dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)


def client_geometry(env, window):
    """The window's client area on the screen: x, y, width, height."""
    values = xwininfo(env, window)
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
            int(values["Width"]), int(values["Height"]))


def frame_extents(env, window):
    """The frame the window manager draws around the window (left, right,
    top, bottom), (0, 0, 0, 0) where it has said none."""
    line = run("xprop", "-id", window, "_NET_FRAME_EXTENTS", env=env)
    return tuple(int(v) for v in line.split("=")[1].split(",")) if "=" in line else (0, 0, 0, 0)


def outer_geometry(env, window):
    """The window with its frame: x, y, width, height."""
    x, y, w, h = client_geometry(env, window)
    left, right, top, bottom = frame_extents(env, window)
    return x - left, y - top, w + left + right, h + top + bottom


def windows_of(env, pid, title):
    """The ids of the managed windows of process `pid` titled `title`."""
    found = []
    for line in run("wmctrl", "-lp", env=env).splitlines():
        fields = line.split(None, 4)
        if int(fields[2]) == pid and fields[4:] == [title]:
            found.append(fields[0])
    return found


def screen_area(env):
    """The work area of the screen (_NET_WORKAREA), else the root window."""
    area = subprocess.run(["xprop", "-root", "_NET_WORKAREA"], env=env,
                          capture_output=True, text=True).stdout
    if "=" in area:
        x, y, w, h = (int(v) for v in area.split("=")[1].split(",")[:4])
        return x, y, w, h
    values = dict(line.strip().split(":", 1) for line in run("xwininfo", "-root", env=env)
                  .splitlines() if ":" in line)
    return 0, 0, int(values["Width"]), int(values["Height"])


# A program's end.

def check_stderr(stderr):
    if SANITIZER_REPORT.search(stderr):
        raise Failure("a sanitizer report on the program's stderr:\n" + stderr)


def wait_exit(process, timeout=None):
    """Waits for `process` to end; returns its exit status."""
    poll("the program to end", lambda: process.poll() is not None, timeout)
    return process.returncode


def close_window(env, process, window, stderr, by_title=False, timeout=None):
    """Closes `window` as its title bar's close button does (through the
    window manager) and fails unless `process` then ends with status 0 and
    what stderr() returns holds no sanitizer report. `window` is an X window
    id, or with by_title the window's title."""
    run("wmctrl", *(("-c",) if by_title else ("-i", "-c")), str(window), env=env)
    status = wait_exit(process, timeout)
    check_stderr(stderr())
    expect("the exit status", status, 0)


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


def title_of(path):
    """The application title of the program file `path`: its name up to the
    first dot, capitalised."""
    title = os.path.basename(path).split(".")[0]
    return title[:1] + title[1:].lower()


class Program:
    """One running copy of the program and its window as AT-SPI shows it."""

    def __init__(self, desktop, path, platform="xcb", arguments=(), caption=CAPTION):
        self.desktop = desktop
        self.caption = caption
        env = dict(desktop.env, QT_QPA_PLATFORM=platform, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   LC_ALL="C.UTF-8", LANGUAGE="")
        self.process = desktop.processes.start([path, *arguments], env)
        self.app = poll("the program on the accessibility bus", self._find_app)
        Atspi.Accessible.set_cache_mask(self.app, Atspi.Cache.NONE)
        self.frame = poll("the main window", lambda: self._frame(caption))
        self.edit1 = find(self.frame, pyatspi.ROLE_TEXT, EDIT1)
        self.edit2 = find(self.frame, pyatspi.ROLE_TEXT, EDIT2)
        self.fisica = find(self.frame, pyatspi.ROLE_RADIO_BUTTON, FISICA)
        self.juridica = find(self.frame, pyatspi.ROLE_RADIO_BUTTON, JURIDICA)
        if platform == "xcb":
            # The window shows in the tree before the window manager has
            # framed and placed it, and the controls' places read from the
            # tree are the program's idea of them until it has heard where
            # the window went: a click aimed by them before then lands on
            # another control.
            poll("the main window placed, as the program sees it", self._placed)

    def _placed(self):
        """Whether the window's place in the tree is where the X server has
        it; the tree's places are in Qt's scaled pixels where the window is
        scaled."""
        ax, ay, aw, ah = extents(self.frame)
        x, y, w, h = client_geometry(self.desktop.env, self.window_id())
        return aw > 0 and abs(ax * w / aw - x) <= 1 and abs(ay * w / aw - y) <= 1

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

    def wait_checked(self, item):
        poll(f"{item.name} checked", lambda: has_state(item, pyatspi.STATE_CHECKED))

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
        return poll("the main window on the X server",
                    lambda: (windows_of(self.desktop.env, self.process.pid, self.caption) or [None])[0])

    def outer_geometry(self):
        return outer_geometry(self.desktop.env, self.window_id())

    def client_size(self):
        return client_geometry(self.desktop.env, self.window_id())[2:]

    def client_origin(self):
        return client_geometry(self.desktop.env, self.window_id())[:2]

    def visible_windows(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                str(self.process.pid), ""],
                               env=self.desktop.env, capture_output=True, text=True)
        return set(found.stdout.split())

    def wait_exit(self):
        """Waits for the program to end; fails on a sanitizer report on its
        stderr; returns its exit status."""
        status = wait_exit(self.process)
        check_stderr(self.process.stderr.read())
        return status

    def close(self):
        """Closes the main window through the window manager; fails unless
        the program ends with status 0 and no sanitizer report."""
        close_window(self.desktop.env, self.process, self.window_id(), self.process.stderr.read)
