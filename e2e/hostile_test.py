#!/usr/bin/python3
"""The program in hostile surroundings, under a real X server and openbox.

- Under each of a sweep of address-space limits (ulimit -v): the program
  either ends with status 1 and one line on stderr that names the shortage
  of memory, or maps its window, clears its start's time limit, takes FISICA
  and two pastes into the number field by Shift+Insert (1 MiB of letters,
  then 256 Ki emoji), after each answering the window manager's ping or
  ending with that one line and status 1, and ends with status 0 when it is
  closed; within the time limit, never hanging. Past CALM_LIMITS limits in a
  row where the window took the pastes, the higher ones are not pasted into. Below the limit at which the
  dynamic loader can map the program's libraries, the loader's own one line
  and its status 127 are the end.
- The X server killed under the running program: it ends with Qt's status 1
  and its one line, with no sanitizer report (a sanitized build reports
  leaks at exit).
- No fonts at all (a fontconfig configuration with no font folder): the
  window still maps, and stderr says in one line that there is no font,
  also after a context menu has been open.

Usage: dbus-run-session -- /usr/bin/python3 hostile_test.py --program PATH
           [--memory-limits FROM:TO:STEP] [--scene NAME]
"""

import contextlib
import os
import re
import signal
import subprocess
import sys
import tempfile

from desktop import Desktop, start_x
from polling import Failure, expect, poll
from processes import Processes
from program import CAPTION, check_stderr, close_window, wait_exit
from scenes import argument_parser, run_scenes
from x_session import XSession

MIB = 1024 * 1024
# How long one run may take to end or map its window; a hang fails at this,
# past the program's own limit on its start (30 s).
RUN_LIMIT = 60
# The dynamic loader's report of a library it cannot map, before main().
LOADER_FAILURE = re.compile(r"^[^:]*cpfcnpj: error while loading shared libraries: .*: "
                            r"failed to map segment from shared object$")
OUT_OF_MEMORY = re.compile(r"^cpfcnpj: out of memory \(the address space is limited to \d+ MiB\)"
                           r": .+$")
# Where the main window's controls are, in the layout's pixels from its
# client area's corner: the FISICA item and the number field.
FISICA_AT = (102, 41)
EDIT1_AT = (104, 74)
# The pastes, in turn: 1 MiB of letters, then 256 Ki emoji (1 MiB of UTF-8).
PASTES = (("letters", b"abcdefghijklmnop" * (1 << 16)),
          ("emoji", "\U0001F600".encode() * (1 << 18)))
SIGALRM = 14
# Limits in a row at which the window kept working through the pastes,
# after which the sweep's higher limits, with memory to spare, are not
# pasted into.
CALM_LIMITS = 4


def main_window(env, pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid),
                            "--name", f"^{CAPTION}$"], env=env, capture_output=True, text=True)
    ids = found.stdout.split()
    return ids[0] if ids else None


def program_env(desktop, **extra):
    return dict(desktop.env, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8", LANGUAGE="",
                XDG_RUNTIME_DIR=desktop.runtime_dir, **extra)


def start(desktop, args, env):
    """Starts `args` with stderr in a file; returns the process and a
    function that reads what it wrote there."""
    err_file = tempfile.TemporaryFile()
    process = desktop.processes.start(args, env, stderr=err_file, text=False)

    def stderr():
        err_file.seek(0)
        return err_file.read().decode("utf-8", "replace")
    return process, stderr


def wait_window_or_end(env, process, what):
    return poll(f"{what}: the window to map or the program to end",
                lambda: process.poll() is not None or main_window(env, process.pid),
                timeout=RUN_LIMIT)


def catches_alarm(pid):
    """Whether process `pid` has a handler of its own for SIGALRM (the
    timer of its start)."""
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        caught = next(line for line in status if line.startswith("SigCgt:")).split()[1]
    return bool(int(caught, 16) & (1 << (SIGALRM - 1)))


def paste_all(desktop, env, process, window, payloads, mib):
    """FISICA chosen, then each payload pasted into the number field by
    Shift+Insert, served on CLIPBOARD by xclip. After each paste the window
    answers the window manager's ping, or the program ends; returns whether
    it is still running."""
    x = XSession(env["DISPLAY"], process.pid, int(window))
    x.ended = lambda: process.poll() is not None
    try:
        left, top, _, _ = x.client_rect()
        for at in (FISICA_AT, EDIT1_AT):
            x.click(left + at[0], top + at[1])
        for name, path in payloads:
            before = x.selection_owner("clipboard")
            xclip = desktop.processes.start(["xclip", "-quiet", "-selection", "clipboard", "-i", path],
                                            env, stderr=subprocess.DEVNULL)
            try:
                poll("xclip to own CLIPBOARD", lambda: process.poll() is not None or (
                    xclip.poll() is None and x.selection_owner("clipboard") not in (before, 0)))
                if process.poll() is not None:
                    return False
                x.key("shift+Insert")
                poll(f"{mib} MiB: the window to answer a ping after the paste of {name}, "
                     "or the program to end",
                     lambda: process.poll() is not None or x.ping() is not None, timeout=RUN_LIMIT)
            finally:
                Processes.end(xclip)
            if process.poll() is not None:
                return False
        return True
    finally:
        x.d.close()


def ended_with_one_line(mib, process, stderr):
    """How the program that ended under `mib` MiB did, or Failure unless it
    was with the loader's line and 127 or the shortage's line and 1."""
    lines = stderr().splitlines()
    status = process.returncode
    if status == 127 and len(lines) == 1 and LOADER_FAILURE.match(lines[0]):
        return "loader"
    if status != 1 or len(lines) != 1 or not OUT_OF_MEMORY.match(lines[0]):
        raise Failure(f"{mib} MiB: status {status}, stderr:\n{stderr()}")
    return "message: " + re.sub(r"\d+ MiB", "N MiB", lines[0])


def one_limit(desktop, program, mib, payloads):
    """One run under `ulimit -v` of `mib` MiB; returns how it ended, or
    raises Failure."""
    env = program_env(desktop)
    process, stderr = start(desktop, ["/bin/bash", "-c", f'ulimit -v {mib * 1024} && exec "$0"',
                                      program], env)
    try:
        try:
            window = wait_window_or_end(env, process, f"{mib} MiB")
        except Failure:
            raise Failure(f"{mib} MiB: neither a window nor an end within {RUN_LIMIT} s; "
                          f"stderr:\n{stderr()}") from None
        if process.poll() is not None:
            return ended_with_one_line(mib, process, stderr)
        # Qt's start ended at the event loop: its timer is no longer the
        # program's, which would otherwise end it with its start's line.
        def start_cleared():
            if process.poll() is not None:
                raise Failure(f"{mib} MiB: the program ended after its window showed, "
                              f"status {process.returncode}, stderr:\n{stderr()}")
            return not catches_alarm(process.pid)
        poll(f"{mib} MiB: the start's time limit cleared", start_cleared)
        if payloads:
            try:
                running = paste_all(desktop, env, process, window, payloads, mib)
            except Failure as failure:
                raise Failure(f"{failure}; stderr:\n{stderr()}") from None
            if not running:
                return "pasted, then " + ended_with_one_line(mib, process, stderr)
        close_window(env, process, window, stderr)
        return "window, pasted" if payloads else "window"
    finally:
        Processes.end(process)


def payload_files(folder):
    paths = []
    for name, data in PASTES:
        path = os.path.join(folder, name)
        with open(path, "wb") as out:
            out.write(data)
        paths.append((name, path))
    return paths


def memory_limits(limits):
    def scene(desktop, log):
        first, last, step = limits
        failures, ends = [], {}
        with tempfile.TemporaryDirectory() as folder:
            payloads = payload_files(folder)
            calm = 0
            for mib in range(first, last + 1, step):
                try:
                    end = one_limit(desktop, desktop.program_path, mib,
                                    payloads if calm < CALM_LIMITS else None)
                    ends.setdefault(end, []).append(mib)
                    calm = calm + 1 if end == "window, pasted" else 0
                except Failure as failure:
                    failures.append(str(failure))
                    calm = 0
        log(f"ends: {ends}")
        if failures:
            raise Failure("\n".join(failures))
        if "window, pasted" not in ends:
            raise Failure(f"no limit from {first} to {last} MiB let the window show and take the pastes: {ends}")
    return scene


def x_server_dies(desktop, log):
    """Kills the X server under the program, on a display of its own."""
    env = dict(desktop.env)
    start_x(desktop.processes, env)
    xvfb = desktop.processes.started[-2]
    process, stderr = start(desktop, [desktop.program_path], program_env(desktop, DISPLAY=env["DISPLAY"]))
    poll("the main window to map", lambda: main_window(env, process.pid))
    xvfb.send_signal(signal.SIGKILL)
    status = wait_exit(process)
    check_stderr(stderr())
    lines = stderr().splitlines()
    expect("the exit status", status, 1)
    expect("stderr", lines, ["The X11 connection broke (error 1). Did the X11 server die?"])


def no_fonts(desktop, log):
    """A fontconfig configuration that names no font folder."""
    with tempfile.TemporaryDirectory() as folder:
        config = os.path.join(folder, "fonts.conf")
        with open(config, "w", encoding="utf-8") as out:
            out.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
                      f"<fontconfig><cachedir>{folder}/cache</cachedir></fontconfig>\n")
        env = program_env(desktop, FONTCONFIG_FILE=config)
        process, stderr = start(desktop, [desktop.program_path], env)
        window = wait_window_or_end(env, process, "no fonts")
        if process.poll() is not None:
            raise Failure(f"the program ended, status {process.returncode}: {stderr()}")
        poll("the line that says there is no font",
             lambda: re.fullmatch(r"cpfcnpj: no font[^\n]*\n", stderr()))
        # A context menu, whose items Qt draws with a font of no size.
        x = XSession(env["DISPLAY"], process.pid, int(window))
        try:
            left, top, _, _ = x.client_rect()
            x.click(left + EDIT1_AT[0], top + EDIT1_AT[1], button=3)
            poll("the context menu to open", lambda: x.ping() is not None and x.popups)
            x.key("Escape")
            poll("the context menu to close", lambda: x.ping() is not None and not x.popups)
        finally:
            x.d.close()
        close_window(env, process, window, stderr)
        expect("stderr past the line that there is no font", stderr().splitlines()[1:], [])


def main():
    parser = argument_parser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--memory-limits", default="64:160:4",
                        help="FROM:TO:STEP in MiB for ulimit -v, or none to leave the scene out")
    args = parser.parse_args()

    @contextlib.contextmanager
    def setup(processes, log):
        with tempfile.TemporaryDirectory() as runtime_dir:
            os.chmod(runtime_dir, 0o700)
            desktop = Desktop(processes, None)
            desktop.program_path = os.path.abspath(args.program)
            desktop.runtime_dir = runtime_dir
            yield desktop

    scenes = [x_server_dies, no_fonts]
    if args.memory_limits != "none":
        limits = tuple(int(v) for v in args.memory_limits.split(":"))
        scenes.insert(0, ("memory_limits", memory_limits(limits)))
    return run_scenes("hostile surroundings", scenes, setup, only=args.scenes)


if __name__ == "__main__":
    sys.exit(main())
