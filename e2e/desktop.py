"""The desktop an end-to-end script runs on: the X display (Xvfb), its window
manager, the accessibility bus, and what the X server says of its windows.
"""

import contextlib
import os
import re
import subprocess

from Xlib import X, display as xdisplay

from accessible import extents
from polling import Failure, poll
from processes import Processes, run
from scenes import argument_parser, run_scenes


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
    wait_until_managing(env, name)
    return process


def wait_until_managing(env, name):
    """Waits until the window manager on env's display takes a new window in
    (gives it WM_STATE). A window manager names itself on the root before it
    has started; openbox drops a window mapped in between, which then stays
    unmapped for ever. A probe window is mapped again at each try, as its
    first request may be one of those dropped, then destroyed."""
    x = xdisplay.Display(env["DISPLAY"])
    try:
        probe = x.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        wm_state = x.intern_atom("WM_STATE")

        def managed():
            if probe.get_full_property(wm_state, X.AnyPropertyType) is not None:
                return True
            probe.map()
            x.sync()
            return False
        poll(f"the window manager {name} to manage a window", managed)
        probe.destroy()
        x.sync()
    finally:
        x.close()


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


def run_desktop_scenes(name, scenes, **desktop_options):
    """run_scenes over an X desktop (Desktop): reads --program, --shots and
    --scene (argument_parser); each scene is called as scene(desktop, log)
    with desktop.program_path the program's absolute path."""
    parser = argument_parser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)

    @contextlib.contextmanager
    def setup(processes, log):
        desktop = Desktop(processes, args.shots, **desktop_options)
        desktop.program_path = os.path.abspath(args.program)
        yield desktop

    return run_scenes(name, scenes, setup, needs_session_bus=desktop_options.get("accessibility", True),
                      only=args.scenes)
