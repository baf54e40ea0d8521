#!/usr/bin/python3
"""The real cpfcnpj's window at each scale Qt is told to draw at
(QT_SCALE_FACTOR 1, 1.5, 2 and 2.5), under openbox and under xfwm4 (without
its compositor), each window manager drawing its own frame.

For each: the client area in layout pixels (the X server's pixels ÷ the
scale) within a pixel of the one the layout was made for (373 x 98 under
X11, native_frame_x11.cpp), whatever frame is drawn around it; the outer
frame at the layout's place scaled, or, where that would leave the screen,
on the screen; on a screenshot, the margins right of and below the controls
the window's plain background alone (no scroll bar, no control cut). The
screenshot of each is kept, with --plain beside the same window written
plainly in Qt (bench/plain_window) at the same scale: scales-WM-SCALE.png.

Usage: dbus-run-session -- /usr/bin/python3 scales_test.py --program PATH [--plain PATH] --shots DIR
"""

import contextlib
import os
import sys
import tempfile

from desktop import OPENBOX, XFWM4, Desktop, client_geometry, frame_extents, outer_geometry, windows_of
from polling import Failure, poll
from processes import run
from program import CAPTION, close_window
from scenes import argument_parser, run_scenes

LAYOUT_CLIENT = (373, 98)
LAYOUT_PLACE = (192, 114)
CONTROLS_END = (361, 85)
SCALES = ("1", "1.5", "2", "2.5")


def private_settings(desktop, folder):
    """The desktop's programs, and those the session bus starts for them
    (xfwm4's settings daemon), read their settings from `folder`."""
    desktop.env["XDG_CONFIG_HOME"] = folder
    run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
        "/org/freedesktop/DBus", "org.freedesktop.DBus.UpdateActivationEnvironment",
        f"dict:string:string:XDG_CONFIG_HOME,{folder}")


class Window:
    """A program started at a scale, and its framed main window."""

    def __init__(self, desktop, path, scale):
        self.env = dict(desktop.env, QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR=scale, LC_ALL="C.UTF-8",
                        LANGUAGE="")
        self.process = desktop.processes.start([path], self.env)
        self.id = poll("the main window", self._framed)

    def _framed(self):
        if self.process.poll() is not None:
            raise Failure("the program ended: " + self.process.stderr.read())
        ids = windows_of(self.env, self.process.pid, CAPTION)
        return ids[0] if ids and frame_extents(self.env, ids[0]) != (0, 0, 0, 0) else None

    def close(self):
        close_window(self.env, self.process, self.id, self.process.stderr.read)


def crop(shot, rect, out):
    x, y, w, h = rect
    run("convert", shot, "-crop", f"{w}x{h}+{x}+{y}", "+repage", out)


def colours(shot, x, y, width, height):
    text = run("convert", shot, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-unique-colors",
               "txt:-")
    return {line.split()[2] for line in text.splitlines()[1:]}


def margins_plain(shot, client, factor):
    """Whether the client area's margins beyond the controls' far corner
    hold one colour alone on the screenshot `shot`."""
    x0, y0, width, height = client
    right = int(CONTROLS_END[0] * factor) + 2
    below = int(CONTROLS_END[1] * factor) + 2
    found = colours(shot, x0 + right, y0, width - right, height) | colours(
        shot, x0, y0 + below, width, height - below)
    return len(found) == 1


def scaled_scene(path, plain, window_manager, scale):
    factor = float(scale)

    def scene(desktop, log):
        desktop.use_window_manager(window_manager)
        window = Window(desktop, path, scale)
        client = client_geometry(window.env, window.id)
        width, height = client[2:]
        in_layout = (width / factor, height / factor)
        log(f"  {window_manager[1]} at {scale}: client {width} x {height} "
            f"({in_layout[0]:.1f} x {in_layout[1]:.1f}), frame {frame_extents(window.env, window.id)}")
        if any(abs(got - want) > 1 for got, want in zip(in_layout, LAYOUT_CLIENT)):
            raise Failure(f"the client area is {width} x {height} pixels, {in_layout[0]:.1f} x "
                          f"{in_layout[1]:.1f} layout pixels, not {LAYOUT_CLIENT} within a pixel")
        screen_w, screen_h = (int(v) for v in
                              run("xdotool", "getdisplaygeometry", env=window.env).split())

        def placed():
            x, y, w, h = outer_geometry(window.env, window.id)
            want = [round(v * factor) for v in LAYOUT_PLACE]
            if want[0] + w <= screen_w and want[1] + h <= screen_h:
                return abs(x - want[0]) <= 1 and abs(y - want[1]) <= 1
            return x >= 0 and y >= 0 and x + w <= screen_w and y + h <= screen_h
        try:
            poll("the outer frame at the layout's place, or on the screen", placed)
        except Failure:
            raise Failure(f"the outer frame is at {outer_geometry(window.env, window.id)} on a "
                          f"screen of {screen_w} x {screen_h}") from None

        name = f"scales-{window_manager[1].lower()}-{scale}"
        shot = os.path.join(desktop.shots, name + "-program.png")

        def plain_margins():
            run("import", "-window", "root", shot, env=window.env)
            return margins_plain(shot, client_geometry(window.env, window.id), factor)
        try:
            poll("the margins beyond the controls plain", plain_margins)
        except Failure:
            raise Failure(f"a scroll bar or a cut control in the margins: see {shot}") from None
        program_part = os.path.join(desktop.shots, name + "-a.png")
        crop(shot, outer_geometry(window.env, window.id), program_part)
        window.close()
        if plain is None:
            os.replace(program_part, os.path.join(desktop.shots, name + ".png"))
            return

        peer = Window(desktop, plain, scale)
        plain_shot = os.path.join(desktop.shots, name + "-plain.png")
        run("import", "-window", "root", plain_shot, env=peer.env)
        plain_part = os.path.join(desktop.shots, name + "-b.png")
        crop(plain_shot, outer_geometry(peer.env, peer.id), plain_part)
        peer.close()
        run("convert", program_part, plain_part, "+repage", "-background", "black", "-splice", "8x0",
            "+append", "+repage", os.path.join(desktop.shots, name + ".png"))
        for part in (program_part, plain_part, plain_shot):
            os.remove(part)

    return (f"{window_manager[1].lower()}_scale_{scale}", scene)


def main():
    parser = argument_parser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--plain", help="bench/plain_window, for the screenshots beside")
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    path = os.path.abspath(args.program)
    plain = os.path.abspath(args.plain) if args.plain else None

    @contextlib.contextmanager
    def setup(processes, log):
        with tempfile.TemporaryDirectory() as folder:
            desktop = Desktop(processes, args.shots, accessibility=False)
            private_settings(desktop, folder)
            yield desktop

    return run_scenes("scales", [scaled_scene(path, plain, wm, scale)
                                 for wm in (OPENBOX, XFWM4) for scale in SCALES],
                      setup, only=args.scenes)


if __name__ == "__main__":
    sys.exit(main())
