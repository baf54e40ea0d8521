#!/usr/bin/python3
"""Runs a test program on a desktop of its own: Xvfb with openbox, DISPLAY
set to it and Qt's platform xcb (or the one --platform names: windows for a
Windows program under Wine); ends with the program's status, and ends the
desktop after it (harness.py).

Usage: /usr/bin/python3 on_desktop.py [--platform NAME] PROGRAM [ARGS...]
"""

import os
import subprocess
import sys

from desktop import start_x
from processes import Processes


def main():
    processes = Processes()
    try:
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "XAUTHORITY")}
        start_x(processes, env)
        command = sys.argv[1:]
        env["QT_QPA_PLATFORM"] = "xcb"
        if command[:1] == ["--platform"]:
            env["QT_QPA_PLATFORM"] = command[1]
            command = command[2:]
        return subprocess.run(command, env=env).returncode
    finally:
        processes.stop()


if __name__ == "__main__":
    sys.exit(main())
