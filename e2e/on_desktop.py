#!/usr/bin/python3
"""Runs a test program on a desktop of its own: Xvfb with openbox, DISPLAY
set to it and Qt's platform xcb; ends with the program's status, and ends
the desktop after it (harness.py).

Usage: /usr/bin/python3 on_desktop.py PROGRAM [ARGS...]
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
        env["QT_QPA_PLATFORM"] = "xcb"
        return subprocess.run(sys.argv[1:], env=env).returncode
    finally:
        processes.stop()


if __name__ == "__main__":
    sys.exit(main())
