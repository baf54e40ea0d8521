#!/usr/bin/python3
"""The icon the running program's main window really has on a real X
server: its _NET_WM_ICON, read with xprop, holds MAINICON's 32 x 32 pixels,
each transparent pixel of the XPM fully transparent and every other one
opaque in its colour.

Under its own Xvfb and openbox (harness.py).

Usage: dbus-run-session -- /usr/bin/python3 window_icon_test.py --program PATH --icon MAINICON.xpm
"""

import contextlib
import os
import re
import subprocess
import sys

from desktop import Desktop  # noqa: E402
from polling import Failure, poll  # noqa: E402
from processes import run  # noqa: E402
from program import CAPTION, close_window  # noqa: E402
from scenes import argument_parser, run_scenes  # noqa: E402


def xpm_pixels(path):
    """The XPM's pixels as 0xAARRGGBB words, row after row: (width, height, pixels)."""
    with open(path, encoding="ascii") as source:
        strings = re.findall(r'"([^"]*)"', source.read())
    width, height, colours, per_pixel = (int(v) for v in strings[0].split()[:4])
    palette = {}
    for line in strings[1:1 + colours]:
        key, rest = line[:per_pixel], line[per_pixel:].split()
        value = rest[rest.index("c") + 1]
        palette[key] = 0 if value.lower() == "none" else 0xFF000000 | int(value.lstrip("#"), 16)
    pixels = []
    for row in strings[1 + colours:1 + colours + height]:
        pixels.extend(palette[row[i:i + per_pixel]] for i in range(0, width * per_pixel, per_pixel))
    return width, height, pixels


def window_icons(env, window):
    """The window's _NET_WM_ICON as {(width, height): [0xAARRGGBB...]}; empty without one."""
    line = run("xprop", "-id", window, "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON", env=env)
    if "=" not in line:
        return {}
    values = [int(v) for v in line.split("=", 1)[1].split(",")]
    icons = {}
    while len(values) >= 2:
        width, height = values[0], values[1]
        icons[(width, height)] = values[2:2 + width * height]
        values = values[2 + width * height:]
    return icons


def main_window(env, pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid),
                            "--name", f"^{CAPTION}$"], env=env, capture_output=True, text=True)
    ids = found.stdout.split()
    return ids[0] if ids else None


def icon_is_mainicon(desktop, log):
    width, height, want = xpm_pixels(desktop.icon_path)
    env = dict(desktop.env, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8", LANGUAGE="")
    process = desktop.processes.start([desktop.program_path], env)
    window = poll("the main window to map", lambda: main_window(env, process.pid))
    icons = poll("the window's icon", lambda: window_icons(env, window))
    if (width, height) not in icons:
        raise Failure(f"no {width} x {height} icon on the window: sizes {sorted(icons)}")
    got = icons[(width, height)]
    wrong = []
    for i, (g, w) in enumerate(zip(got, want)):
        # A transparent pixel's colour is nobody's: its alpha alone counts.
        if (g >> 24) != (w >> 24) or (w >> 24 and g != w):
            wrong.append(f"({i % width}, {i // width}): {g:#010x}, want {w:#010x}")
    if wrong:
        raise Failure(f"{len(wrong)} pixels differ from MAINICON's, the first: " + "; ".join(wrong[:5]))
    close_window(env, process, window, process.stderr.read)


def main():
    parser = argument_parser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--icon", required=True)
    args = parser.parse_args()

    @contextlib.contextmanager
    def setup(processes, log):
        desktop = Desktop(processes, None, accessibility=False)
        desktop.program_path = os.path.abspath(args.program)
        desktop.icon_path = args.icon
        yield desktop

    return run_scenes("window icon", [icon_is_mainicon], setup, needs_session_bus=False, only=args.scenes)


if __name__ == "__main__":
    sys.exit(main())
