#!/usr/bin/python3
"""Start-up time of the Windows program under Wine against its plain peer.

The peer is the same window written plainly with the same Qt
(bench/plain_window.cpp, built by the windows preset): it runs from a copy
of the program's own bundle (the same DLLs, plugins and qt.conf), beside the
program. With --plugin LABEL=QWINDOWS_DLL both run a second time from a
bundle whose platform plugin is that DLL (Qt's windows plugin of another
build, say one without our patches), so that the plugin's cost is measured
in the same run.

Under its own Xvfb with openbox and a Wine prefix of its own (made by
scripts/windows/wine-prefix, or --prefix), with a Windows process kept
running in it meanwhile so that Wine's server and system processes stay up
between the starts, as a Windows desktop's do. The time runs from the start
of `wine PROGRAM.exe` until the program's top-level window is mapped and
viewable (MapNotify on the root's children); the window is then closed
through the window manager protocol (WM_DELETE_WINDOW). Each start runs
with one of Wine's Direct3D renderers (WINE_D3D_CONFIG=renderer=...):
"gl", on Mesa's software rasterizer (Xvfb has no other, and
LIBGL_ALWAYS_SOFTWARE=1 says so), and "gdi". The starts take turns, round
after round, the first of each round rotating. Printed: the medians, and
for each pair the median of the ratios of the starts of the same round,
with its quartiles and the 95 % confidence interval of that median; for
each other plugin, the median of the paired differences in milliseconds.

Usage: bench/startup_windows.py BUILD_DIR [--rounds N] [--plugin LABEL=DLL]...
                                          [--renderer gl|gdi]... [--prefix DIR]
                                          [--also LABEL=CPFCNPJ_EXE]...
"""

import argparse
import glob
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startup import close_window, median_interval, quartiles, start_display  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
WINE_PREFIX_TOOL = os.path.join(HERE, "..", "scripts", "windows", "wine-prefix")
STRIP = "x86_64-w64-mingw32-strip"
TIMEOUT_S = 60
OURS, PEER = "cpfcnpj", "plain Qt"
BUILT = "as built"  # the bundle's own platform plugin
RENDERERS = {"gl": {"WINE_D3D_CONFIG": "renderer=gl", "LIBGL_ALWAYS_SOFTWARE": "1"},
             "gdi": {"WINE_D3D_CONFIG": "renderer=gdi"}}


def bundles(build, plugins, tmp, also=()):
    """{plugin label: {program label: exe path}}: a copy of the program's
    bundle per plugin, the plain peer (stripped, as the program is) beside
    the program, and each (label, exe) of `also` in a copy of its own in
    the program's place."""
    found = [p for p in glob.glob(os.path.join(build, "app", "windows", "cpfcnpj-*"))
             if os.path.isdir(p)]
    if len(found) != 1:
        sys.exit(f"no single bundle folder in {build}/app/windows (build the windows preset)")
    peer = os.path.join(build, "plain_window.exe")
    if not os.path.exists(peer):
        sys.exit(f"{peer} is missing (build the windows preset)")
    result = {}
    for label, dll in [(BUILT, None)] + plugins:
        folder = os.path.join(tmp, f"bundle-{len(result)}")
        shutil.copytree(found[0], folder)
        if dll is not None:
            shutil.copyfile(dll, os.path.join(folder, "platforms", "qwindows.dll"))
        subprocess.run([STRIP, "-o", os.path.join(folder, "plain_window.exe"), peer], check=True)
        result[label] = {OURS: os.path.join(folder, "cpfcnpj.exe"),
                         PEER: os.path.join(folder, "plain_window.exe")}
        for other, exe in also:
            other_folder = f"{folder}-{other}"
            shutil.copytree(folder, other_folder)
            shutil.copyfile(exe, os.path.join(other_folder, "cpfcnpj.exe"))
            result[label][other] = os.path.join(other_folder, "cpfcnpj.exe")
    return result


def one_run(exe, dpy, env):
    """Milliseconds from the start of `wine exe` to its window's map."""
    root = dpy.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    dpy.sync()
    while dpy.pending_events():
        dpy.next_event()
    began = time.perf_counter()
    process = subprocess.Popen(["wine", exe], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        deadline = time.monotonic() + TIMEOUT_S
        shown = window = None
        while shown is None:
            if time.monotonic() > deadline:
                raise RuntimeError(f"{exe} showed no window")
            if not dpy.pending_events():
                select.select([dpy], [], [], 0.05)
                continue
            event = dpy.next_event()
            if event.type == X.MapNotify and not event.override:
                if event.window.get_attributes().map_state == X.IsViewable:
                    window, shown = event.window, time.perf_counter()
        close_window(dpy, window, exe)
        process.wait(timeout=TIMEOUT_S)
    except BaseException:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
        raise
    return (shown - began) * 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build", nargs="?", default="build-windows")
    parser.add_argument("--rounds", type=int, default=101)
    parser.add_argument("--plugin", action="append", default=[], metavar="LABEL=DLL",
                        help="another qwindows.dll to measure both programs with")
    parser.add_argument("--renderer", action="append", choices=sorted(RENDERERS))
    parser.add_argument("--prefix", help="the Wine prefix (default: a new one of its own)")
    parser.add_argument("--also", action="append", default=[], metavar="LABEL=EXE",
                        help="another build of cpfcnpj.exe (say an older commit's) in the same run")
    args = parser.parse_args()
    also = []
    for other in args.also:
        label, _, path = other.partition("=")
        if not path or not os.path.exists(path) or label in (OURS, PEER):
            parser.error(f"--also {other}: LABEL=EXE of an existing file expected")
        also.append((label, path))
    plugins = []
    for plugin in args.plugin:
        label, _, path = plugin.partition("=")
        if not path or not os.path.exists(path):
            parser.error(f"--plugin {plugin}: LABEL=DLL of an existing file expected")
        plugins.append((label, path))
    renderers = args.renderer or ["gl", "gdi"]
    for tool in ("Xvfb", "openbox", "wine", "wineserver", STRIP):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is missing")

    with tempfile.TemporaryDirectory() as tmp:
        programs = bundles(args.build, plugins, tmp, also)
        xvfb, wm, dpy, env = start_display(tmp)
        env = {k: v for k, v in env.items() if not k.startswith(("QT_", "WINE"))}
        env.update(WINEPREFIX=args.prefix or os.path.join(tmp, "prefix"), WINEDEBUG="-all",
                   WINEDLLOVERRIDES="winemenubuilder.exe=d")
        subprocess.run([WINE_PREFIX_TOOL, env["WINEPREFIX"]], env=env, check=True)
        keeper = subprocess.Popen(["wine", "cmd"], env=env, stdin=subprocess.PIPE,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        runs = [(r, p, o) for r in renderers for p in programs for o in programs[p]]
        times = {run: [] for run in runs}
        try:
            for r, p, o in runs:  # one warm-up start each
                one_run(programs[p][o], dpy, dict(env, **RENDERERS[r]))
            for round_number in range(args.rounds):
                shift = round_number % len(runs)
                for r, p, o in runs[shift:] + runs[:shift]:
                    times[(r, p, o)].append(one_run(programs[p][o], dpy, dict(env, **RENDERERS[r])))
        finally:
            keeper.stdin.close()
            keeper.wait()
            subprocess.run(["wineserver", "-k"], env=env)
            wm.terminate()
            wm.wait()
            xvfb.terminate()
            xvfb.wait()

    print(f"{args.rounds} rounds under Wine, Xvfb + openbox; ms from `wine PROGRAM.exe` to the map")
    print(f"{'renderer':9} {'plugin':12} {'program':10} {'median ms':>10}")
    for r, p, o in runs:
        print(f"{r:9} {p:12} {o:10} {statistics.median(times[(r, p, o)]):10.1f}")
    print()
    print("paired ratios: median [quartiles] (95 % interval of the median)")
    for r in renderers:
        for p in programs:
            for o in (name for name in programs[p] if name != PEER):
                ratios = [a / b for a, b in zip(times[(r, p, o)], times[(r, p, PEER)])]
                q1, q2, q3 = quartiles(ratios)
                low, high = median_interval(ratios)
                print(f"{r:4} {p:12} {o} / {PEER}: {q2:5.3f} [{q1:5.3f}, {q3:5.3f}] "
                      f"({low:5.3f}, {high:5.3f})")
            for o, _ in also:
                ratios = [a / b for a, b in zip(times[(r, p, OURS)], times[(r, p, o)])]
                q1, q2, q3 = quartiles(ratios)
                low, high = median_interval(ratios)
                print(f"{r:4} {p:12} {OURS} / {o}: {q2:5.3f} [{q1:5.3f}, {q3:5.3f}] "
                      f"({low:5.3f}, {high:5.3f})")
    if plugins:
        print()
        print(f"paired differences, plugin minus {BUILT!r}: median ms (95 % interval of the median)")
        for r in renderers:
            for p, _ in plugins:
                for o in (OURS, PEER):
                    diffs = [a - b for a, b in zip(times[(r, p, o)], times[(r, BUILT, o)])]
                    low, high = median_interval(diffs)
                    print(f"{r:4} {p:12} {o:10} {statistics.median(diffs):7.1f} "
                          f"({low:7.1f}, {high:7.1f})")


if __name__ == "__main__":
    main()
