#!/usr/bin/python3
"""Start-up time and peak memory of cpfcnpj against a bare Qt 6 window.

A third program, the bare window with one line edit, shows what any text
costs: Qt sets up its font database at the first text it lays out.

Under its own Xvfb (no window manager), starts the two programs alternately,
measures the time from launch until the first top-level window is mapped and
viewable (X MapNotify, then its map state), closes it through the window
manager protocol (WM_DELETE_WINDOW), and reads the peak resident memory from
/usr/bin/time -v. Prints the medians and the ratios.

Usage: bench/startup.py BUILD_DIR [RUNS]
"""

import os
import select
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay, protocol


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                             "1024x768x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        return xvfb, ":" + pipe.readline().strip()


def one_run(program, dpy, env):
    root = dpy.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    dpy.sync()
    while dpy.pending_events():
        dpy.next_event()
    with tempfile.NamedTemporaryFile("r", suffix=".time") as report:
        began = time.perf_counter()
        process = subprocess.Popen(["/usr/bin/time", "-v", "-o", report.name, program], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window, shown = None, None
        deadline = began + 30
        while shown is None:
            if time.perf_counter() > deadline:
                process.kill()
                raise RuntimeError(f"{program} showed no window")
            if not dpy.pending_events():
                select.select([dpy], [], [], 0.05)
                continue
            event = dpy.next_event()
            if event.type == X.MapNotify and not event.override:
                if event.window.get_attributes().map_state == X.IsViewable:
                    window, shown = event.window, time.perf_counter()
        protocols = dpy.intern_atom("WM_PROTOCOLS")
        delete = dpy.intern_atom("WM_DELETE_WINDOW")
        window.send_event(protocol.event.ClientMessage(window=window, client_type=protocols,
                                                       data=(32, [delete, X.CurrentTime, 0, 0, 0])))
        dpy.flush()
        process.wait(timeout=30)
        rss = next(int(line.split(":")[1]) for line in report.read().splitlines()
                   if "Maximum resident set size" in line)
    return (shown - began) * 1000, rss / 1024


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    programs = {"cpfcnpj": os.path.join(build, "app", "cpfcnpj"),
                "bare Qt window": os.path.join(build, "bench", "bare_window"),
                "bare + line edit": os.path.join(build, "bench", "bare_line_edit")}
    xvfb, name = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb")
        env.pop("WAYLAND_DISPLAY", None)
        dpy = xdisplay.Display(name)
        results = {label: [] for label in programs}
        for label, path in programs.items():  # one warm-up run each
            one_run(path, dpy, env)
        for _ in range(runs):
            for label, path in programs.items():
                results[label].append(one_run(path, dpy, env))
    finally:
        xvfb.terminate()
        xvfb.wait()
    medians = {}
    for label, values in results.items():
        ms = statistics.median(v[0] for v in values)
        mb = statistics.median(v[1] for v in values)
        medians[label] = (ms, mb)
        print(f"{label:16} start-up {ms:7.1f} ms   peak memory {mb:6.1f} MiB   ({runs} runs)")
    ours = medians["cpfcnpj"]
    for label in ("bare Qt window", "bare + line edit"):
        other = medians[label]
        print(f"ratio to {label:16} start-up {ours[0] / other[0]:5.2f}   "
              f"peak memory {ours[1] / other[1]:5.2f}")


if __name__ == "__main__":
    main()
