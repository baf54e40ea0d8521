#!/usr/bin/python3
"""The Windows program starts without asking Direct3D about the GPU.

Qt's windows platform plugin as Debian ships it asks Direct3D 9 for the
adapters (Direct3DCreate9, then GetAdapterIdentifier) when it places the
first top-level window, a query that a window of plain widgets never needs
and that costs a large part of the start-up under Wine; our build of Qt
makes it for OpenGL windows only (scripts/windows/qt-*.patch). Starts the
program under Wine on its own Xvfb and openbox with Wine's traces of the
d3d9 DLL and of DLL loading on, waits for its window, closes it and fails
where the trace shows Direct3DCreate9 called. The trace of d3d9.dll's
loading (the plugin imports it) must be there, so that a Wine whose traces
are off cannot pass the test unseen.

Usage: windows_gpu_query_test.py --emulator WINE_RUN DEPS --program cpfcnpj.exe
                                 --layout Unit1.json --shots DIR
"""

import contextlib
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from polling import Failure  # noqa: E402
from scenes import run_scenes  # noqa: E402
from windows_e2e_test import WindowsProgram, program_arguments, windows_desktop  # noqa: E402

TRACES = "trace+d3d9,+loaddll"
D3D9_LOADED = re.compile(r"trace:loaddll:.*Loaded .*d3d9\.dll", re.IGNORECASE)
D3D9_CREATED = re.compile(r"trace:d3d9:Direct3DCreate9")


def scene(desktop, args, log):
    log("the program started with Wine's traces of d3d9 and of DLL loading")
    program = WindowsProgram(desktop, args.emulator + [args.program], args.layout,
                             env={"WINEDEBUG": TRACES})
    desktop.shot("windows-gpu-query-01-start")
    program.close()
    program.messages.seek(0)
    trace = program.messages.read()
    if not D3D9_LOADED.search(trace):
        raise Failure("no trace of d3d9.dll's loading: Wine's traces are off, the test sees nothing")
    created = [line for line in trace.splitlines() if D3D9_CREATED.search(line)]
    if created:
        raise Failure("the program asked Direct3D 9 about the GPU:\n" + "\n".join(created))


def main():
    args = program_arguments()

    @contextlib.contextmanager
    def setup(processes, log):
        yield windows_desktop(processes, args.shots)

    return run_scenes("windows_gpu_query",
                      [("windows_gpu_query", lambda desktop, log: scene(desktop, args, log))],
                      setup, needs_session_bus=False, only=args.scenes)


if __name__ == "__main__":
    sys.exit(main())
