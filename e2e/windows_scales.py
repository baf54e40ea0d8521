"""The Windows program's window at each display scale and under each frame,
under Wine: the scenes of windows_e2e_test.py that set a screen density
(LogPixels) or window metrics, each in a Wine prefix of its own (beside the
one the test names in CPFCNPJ_WINEPREFIX), so that no other test's prefix
changes.

A small per-monitor-aware Win32 probe (window_probe.cpp) reads the window
as Windows keeps it: its DPI, its client rectangle and its frame, in screen
pixels. Each scene checks the client area in layout pixels (screen pixels
÷ scale) against the 96-DPI one within a pixel, the outer frame on the
screen, and on a screenshot (kept) that the margins right of and below the
controls are the window's plain background: no scroll bar, nothing cut.
"""

import json
import os
import subprocess

from desktop import client_geometry
from polling import Failure, TIMEOUT, expect, poll
from processes import run
from program import CAPTION

# The client area the layout was made for on Windows, in layout pixels
# (native_frame_windows.cpp), and the far corner of its controls.
LAYOUT_CLIENT = (375, 100)
CONTROLS_END = (361, 85)
# The scales Windows' display settings offer, as LogPixels.
DPIS = (96, 120, 144, 168, 192, 240)
VIRTUAL_DESKTOP = (1024, 768)

# Windows 10's window metrics (in twips, negative: 15 a pixel at 96 DPI):
# a caption of 22 pixels, a border of 1 and a padded border of 4.
WINDOWS_10_METRICS = {"CaptionHeight": "-330", "CaptionWidth": "-330", "BorderWidth": "-15",
                      "PaddedBorderWidth": "-60"}
# Metrics that make every part of the frame as small as Wine lets it be.
NO_FRAME_METRICS = {"CaptionHeight": "0", "CaptionWidth": "0", "BorderWidth": "0",
                    "PaddedBorderWidth": "0"}

DESKTOP_KEY = r"HKCU\Control Panel\Desktop"
FONTS_KEY = r"HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts"
METRICS_KEY = DESKTOP_KEY + r"\WindowMetrics"
EXPLORER_KEY = r"HKCU\Software\Wine\Explorer"


class Frame:
    """A kind of frame: Wine's own (the X window manager draws it), or
    window metrics set in a Wine virtual desktop, where Wine draws the
    frame itself."""

    def __init__(self, name, metrics=None):
        self.name = name
        self.metrics = metrics

    @property
    def virtual(self):
        return self.metrics is not None


WINE_FRAME = Frame("wine")
WINDOWS_10_FRAME = Frame("windows10", WINDOWS_10_METRICS)
NO_FRAME = Frame("noframe", NO_FRAME_METRICS)


class ScalePrefix:
    """A Wine prefix of the scale scenes' own for one kind of frame, its
    window metrics and virtual desktop set once; each scene sets its
    density and starts Wine's server afresh, which reads it."""

    def __init__(self, args, frame):
        self.args = args
        self.frame = frame
        base = os.environ.get("CPFCNPJ_WINEPREFIX") or os.path.join(args.shots, "wine")
        self.path = f"{base}-scale-{frame.name}"
        self.env = {"CPFCNPJ_WINEPREFIX": self.path}
        self.ready = False

    def wine(self, desktop, *command):
        """Runs a Windows command line in the prefix (through the emulator,
        which makes the prefix on its first use)."""
        env = {**desktop.env, **self.env}
        subprocess.run(self.args.emulator + list(command), env=env, check=True,
                       capture_output=True, timeout=TIMEOUT * 2)

    def set(self, desktop, key, name, kind, value):
        self.wine(desktop, "reg", "add", key, "/v", name, "/t", kind, "/d", str(value), "/f")

    def restart(self, desktop):
        """Ends the prefix's Wine server and its programs, so that the next
        program starts one that reads the registry afresh."""
        env = {**desktop.env, "WINEPREFIX": self.path}
        subprocess.run(["wineserver", "-k"], env=env, capture_output=True)
        subprocess.run(["wineserver", "-w"], env=env, capture_output=True, timeout=TIMEOUT)

    def prepare(self, desktop, dpi):
        if not self.ready:
            if self.frame.virtual:
                for name, value in self.frame.metrics.items():
                    self.set(desktop, METRICS_KEY, name, "REG_SZ", value)
                self.set(desktop, EXPLORER_KEY, "Desktop", "REG_SZ", "Default")
                self.set(desktop, EXPLORER_KEY + r"\Desktops", "Default", "REG_SZ",
                         "%dx%d" % VIRTUAL_DESKTOP)
            self.ready = True
        for key in (DESKTOP_KEY, FONTS_KEY):
            self.set(desktop, key, "LogPixels", "REG_DWORD", dpi)
        self.restart(desktop)


def probe(desktop, args, prefix, *options):
    """The probe's reading of the main window, or None while there is no
    such window shown."""
    env = {**desktop.env, **prefix.env}
    got = subprocess.run(args.emulator + [args.probe, CAPTION, *options], env=env,
                         capture_output=True, text=True, timeout=TIMEOUT)
    if got.returncode != 0:
        return None
    reading = json.loads(got.stdout.strip().splitlines()[-1])
    return reading if reading["visible"] else None


def screen_origin(desktop, frame):
    """Where Windows' screen coordinate 0, 0 is on the X screen: the
    virtual desktop's window, or the X screen itself."""
    if not frame.virtual:
        return 0, 0
    ids = poll("Wine's virtual desktop window", lambda: desktop.windows_named("Default - Wine desktop"))
    return client_geometry(desktop.env, ids[0])[:2]


def colours(shot, x, y, width, height):
    """The distinct colours of a rectangle of the PNG `shot`."""
    text = run("convert", shot, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-unique-colors",
               "txt:-")
    return {line.split()[2] for line in text.splitlines()[1:]}


def margins_plain(desktop, args, prefix, shot_name, origin, scale):
    """The probe's reading of the window when the client area's right and
    bottom margins, beyond the controls' far corner, hold one colour alone
    on a screenshot taken now (saved as `shot_name`), where a scroll bar or
    a cut control would show; None when they do not, or when the window
    moved or changed its size while the screenshot was taken."""
    reading = probe(desktop, args, prefix)
    if reading is None:
        return None
    desktop.shot(shot_name)
    if probe(desktop, args, prefix) != reading:
        return None
    shot = os.path.join(desktop.shots, shot_name + ".png")
    x0, y0, width, height = reading["client"]
    x0 += origin[0]
    y0 += origin[1]
    right = int(CONTROLS_END[0] * scale) + 2
    below = int(CONTROLS_END[1] * scale) + 2
    strips = [(x0 + right, y0, width - right, height), (x0, y0 + below, width, height - below)]
    if any(w <= 0 or h <= 0 for _, _, w, h in strips):
        return None
    found = set()
    for strip in strips:
        found |= colours(shot, *strip)
    return reading if len(found) == 1 else None


def start(desktop, args, prefix, log):
    """Starts the program in `prefix` and waits for the probe to find its
    window shown; returns the process and the reading."""
    env = {**desktop.env, **getattr(desktop, "locale", {}), **prefix.env}
    process = desktop.processes.start(args.emulator + [args.program], env,
                                      stderr=subprocess.DEVNULL)

    def shown():
        if process.poll() is not None:
            raise Failure(f"the program ended with status {process.returncode}")
        return probe(desktop, args, prefix)
    reading = poll("the main window, read by the probe", shown, timeout=TIMEOUT * 2)
    log(f"  {prefix.frame.name} at {reading['dpi']} dpi: client {reading['client']}, "
        f"outer {reading['outer']}, frame {reading['frame']}")
    return process, reading


def close(desktop, args, prefix, process):
    """Closes the window as its close button does; fails unless the
    program ends with status 0."""
    poll("the probe to close the window", lambda: probe(desktop, args, prefix, "--close"))
    poll("the program to end", lambda: process.poll() is not None)
    expect("the exit status", process.returncode, 0)


def on_screen(reading, frame):
    """Whether the window's frame lies on the screen (Xvfb's, or the
    virtual desktop), up to the borders that Windows 10 keeps invisible
    (Qt puts the visible frame at the window's place)."""
    screen_w, screen_h = VIRTUAL_DESKTOP  # as large as Xvfb's (desktop.start_x)
    x, y, w, h = reading["outer"]
    left, top, right, bottom = reading["frame"]
    slack = max(left, right, bottom)
    return x >= -slack and y >= -slack and x + w <= screen_w + slack and y + h <= screen_h + slack


def scale_scene(frame, dpi):
    """The scene of the window at `dpi` under `frame`."""

    def scene(desktop, args, log, prefixes):
        prefix = prefixes.setdefault(frame.name, ScalePrefix(args, frame))
        prefix.prepare(desktop, dpi)
        process, _ = start(desktop, args, prefix, log)
        scale = dpi / 96
        origin = screen_origin(desktop, frame)
        name = f"windows-scale-{frame.name}-{dpi}"
        # Painted and in its place once the margins show the plain
        # background alone, on a screenshot between two equal readings.
        try:
            reading = poll("the margins beyond the controls plain",
                           lambda: margins_plain(desktop, args, prefix, name, origin, scale),
                           timeout=TIMEOUT / 2)
        except Failure:
            raise Failure(f"a scroll bar or a cut control in the margins: see {name}.png, "
                          f"the window now {probe(desktop, args, prefix)}") from None
        expect("the window's DPI", reading["dpi"], dpi)
        width, height = reading["client"][2:]
        in_layout = (width / scale, height / scale)
        if any(abs(got - want) > 1 for got, want in zip(in_layout, LAYOUT_CLIENT)):
            raise Failure(f"the client area is {width} x {height} screen pixels, "
                          f"{in_layout[0]:.1f} x {in_layout[1]:.1f} layout pixels, "
                          f"not {LAYOUT_CLIENT[0]} x {LAYOUT_CLIENT[1]} within a pixel")
        if not on_screen(reading, frame):
            raise Failure(f"the window's frame {reading['outer']} is off the screen")
        close(desktop, args, prefix, process)

    scene.__name__ = f"scale_{frame.name}_{dpi}"
    return scene


def bad_density_scene(dpi):
    """The window under a LogPixels outside 96-480: it opens on the screen,
    not larger than the screen, and closes with status 0. Where it would be
    larger than the screen (a density of 960), scroll bars show the rest:
    the client area then is smaller than the layout's."""
    frame = WINE_FRAME

    def scene(desktop, args, log, prefixes):
        prefix = prefixes.setdefault(frame.name, ScalePrefix(args, frame))
        prefix.prepare(desktop, dpi)
        process, _ = start(desktop, args, prefix, log)

        def placed():
            reading = probe(desktop, args, prefix)
            return reading if reading and on_screen(reading, frame) else None
        try:
            reading = poll("the window's frame on the screen", placed)
        except Failure:
            raise Failure(f"the window's frame is off the screen: {probe(desktop, args, prefix)}") \
                from None
        log(f"  placed: client {reading['client']}, outer {reading['outer']}")
        desktop.shot(f"windows-scale-{frame.name}-logpixels-{dpi}")
        close(desktop, args, prefix, process)

    scene.__name__ = f"logpixels_{dpi}"
    return scene


def scale_scenes():
    """The scenes, each a (name, function(desktop, args, log, prefixes))
    row; `prefixes` is a dict the scenes of one run share."""
    scenes = [scale_scene(frame, dpi) for frame in (WINE_FRAME, WINDOWS_10_FRAME) for dpi in DPIS]
    scenes += [bad_density_scene(dpi) for dpi in (48, 960, 0)]
    scenes.append(scale_scene(NO_FRAME, 96))
    return [(scene.__name__, scene) for scene in scenes]
