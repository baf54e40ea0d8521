#!/usr/bin/python3
"""Starts the program with each standard stream closed, under a real X server.

For each of standard input, output and error: the program is started with that
descriptor closed (as `0<&-`, `1>&-` or `2>&-` in a shell), its main window
must map within the time limit, and closing it through the window manager
must end the program with status 0. A sanitizer report (written to a log file
here, since standard error may be closed) fails the test too. The program
runs with no D-Bus session bus, as when started from a console.

Under its own Xvfb and openbox (desktop.py), one scene per stream.

Usage: /usr/bin/python3 closed_streams_test.py --program PATH
"""

import contextlib
import glob
import os
import subprocess
import sys
import tempfile

from desktop import Desktop
from polling import Failure, poll
from program import CAPTION, close_window
from scenes import argument_parser, run_scenes

STREAMS = (("standard input", "0<&-"), ("standard output", "1>&-"), ("standard error", "2>&-"))


def with_log_path(options, path):
    return f"{options}:log_path={path}" if options else f"log_path={path}"


def main_window(env, pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid),
                            "--name", f"^{CAPTION}$"], env=env, capture_output=True, text=True)
    ids = found.stdout.split()
    return ids[0] if ids else None


def run_closed(desktop, program, stream, redirection, logs):
    """One run with `redirection` applied; raises Failure on any fault."""
    env = desktop.env
    log_base = os.path.join(logs, stream.replace(" ", "-"))
    run_env = dict(env, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8", LANGUAGE="",
                   ASAN_OPTIONS=with_log_path(env.get("ASAN_OPTIONS", ""), log_base),
                   UBSAN_OPTIONS=with_log_path(env.get("UBSAN_OPTIONS", ""), log_base))

    def stderr():
        """The program's stderr and the sanitizer's reports written to files."""
        err_file.seek(0)
        text = err_file.read().decode("utf-8", "replace")
        for path in sorted(glob.glob(log_base + ".*")):
            with open(path, encoding="utf-8", errors="replace") as report:
                text += report.read()
        return text

    with tempfile.TemporaryFile(dir=logs) as err_file:
        # The shell closes the descriptor and then becomes the program.
        process = desktop.processes.start(["/bin/bash", "-c", f'exec "$0" {redirection}', program],
                                          run_env, stdout=subprocess.DEVNULL, stderr=err_file)
        window = poll("the main window to map",
                      lambda: process.poll() is not None or main_window(env, process.pid))
        if process.poll() is not None:
            raise Failure(f"the program ended before its window mapped, status {process.returncode}"
                          f"; stderr:\n{stderr()}")
        try:
            close_window(env, process, window, stderr)
        except Failure as failure:
            raise Failure(f"{failure}; stderr:\n{stderr()}") from None


def main():
    parser = argument_parser()
    parser.add_argument("--program", required=True)
    args = parser.parse_args()
    program = os.path.abspath(args.program)

    @contextlib.contextmanager
    def setup(processes, log):
        with tempfile.TemporaryDirectory() as logs:
            desktop = Desktop(processes, None, accessibility=False, session_bus=False)
            desktop.logs = logs
            yield desktop

    def scene(stream, redirection):
        return (f"{stream} closed ({redirection})",
                lambda desktop, log: run_closed(desktop, program, stream, redirection, desktop.logs))

    return run_scenes("closed streams", [scene(*row) for row in STREAMS], setup,
                      needs_session_bus=False, only=args.scenes)


if __name__ == "__main__":
    sys.exit(main())
