#!/usr/bin/python3
"""Starts the program with each standard stream closed, under a real X server.

For each of standard input, output and error: the program is started with that
descriptor closed (as `0<&-`, `1>&-` or `2>&-` in a shell), its main window
must map within the time limit, and closing it through the window manager
must end the program with status 0. A sanitizer report (written to a log file
here, since standard error may be closed) fails the test too. The program
runs with no D-Bus session bus, as when started from a console.

Starts its own Xvfb (on a display it picks itself) and openbox; stops every
process it started, by its id, whatever happens.

Usage: /usr/bin/python3 closed_streams_test.py --program PATH
"""

import argparse
import glob
import os
import signal
import subprocess
import sys
import tempfile
import time

from e2e_test import SANITIZER_REPORT, Failure, Processes, poll, start_x

TIMEOUT = 30.0  # seconds for the window to map, and for the program to end
CAPTION = "Desenvolvido pela equipe cpfcnpj"
STREAMS = (("standard input", "0<&-"), ("standard output", "1>&-"), ("standard error", "2>&-"))


def start_desktop(processes):
    """Xvfb and openbox, and no session bus; returns the environment that
    reaches them."""
    env = dict(os.environ)
    for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS"):
        env.pop(name, None)
    start_x(processes, env)
    return env


def with_log_path(options, path):
    return f"{options}:log_path={path}" if options else f"log_path={path}"


def main_window(env, pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid),
                            "--name", f"^{CAPTION}$"], env=env, capture_output=True, text=True)
    ids = found.stdout.split()
    return ids[0] if ids else None


def run_closed(env, processes, program, stream, redirection, logs):
    """One run with `redirection` applied; raises Failure on any fault."""
    log_base = os.path.join(logs, stream.replace(" ", "-"))
    run_env = dict(env, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8", LANGUAGE="",
                   ASAN_OPTIONS=with_log_path(env.get("ASAN_OPTIONS", ""), log_base),
                   UBSAN_OPTIONS=with_log_path(env.get("UBSAN_OPTIONS", ""), log_base))
    err_file = tempfile.TemporaryFile(dir=logs)
    # The shell closes the descriptor and then becomes the program.
    process = processes.start(["/bin/bash", "-c", f'exec "$0" {redirection}', program],
                              run_env, stdout=subprocess.DEVNULL, stderr=err_file)
    try:
        window = poll("the main window to map",
                      lambda: process.poll() is not None or main_window(env, process.pid), TIMEOUT)
        if process.poll() is not None:
            raise Failure(f"the program ended before its window mapped, status {process.returncode}")
        subprocess.run(["wmctrl", "-i", "-c", window], env=env, check=True)
        poll("the program to end after the close", lambda: process.poll() is not None, TIMEOUT)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        err_file.seek(0)
        stderr = err_file.read().decode("utf-8", "replace")
        err_file.close()
        reports = ""
        for path in sorted(glob.glob(log_base + ".*")):
            with open(path, encoding="utf-8", errors="replace") as report:
                reports += report.read()
        if SANITIZER_REPORT.search(reports + stderr):
            raise Failure(f"a sanitizer report:\n{reports}{stderr}")
    if process.returncode != 0:
        raise Failure(f"exit status {process.returncode}, want 0; stderr:\n{stderr}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("closed streams: stopped by SIGTERM"))

    processes = Processes()
    failed = False
    try:
        env = start_desktop(processes)
        with tempfile.TemporaryDirectory() as logs:
            for stream, redirection in STREAMS:
                started = time.monotonic()
                try:
                    run_closed(env, processes, program, stream, redirection, logs)
                    print(f"ok   {stream} closed ({redirection}): the window mapped, the close "
                          f"ended with status 0 ({time.monotonic() - started:.1f} s)", flush=True)
                except Failure as failure:
                    print(f"FAIL {stream} closed ({redirection}): {failure}", flush=True)
                    failed = True
    finally:
        processes.stop()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
