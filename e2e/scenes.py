"""The runner of named scenes: a script's main runs each scene in turn, every
scene even after one has failed, or only those named with --scene.
"""

import argparse
import contextlib
import os
import signal
import sys
import time
import traceback

from processes import Processes


def argument_parser():
    """An argument parser that has the runner's own option: --scene NAME runs
    only the scene so named (given again, those so named); args.scenes is
    then the list of names, else None."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--scene", action="append", dest="scenes", metavar="NAME",
                        help="run only this scene (again for more); without it, every scene")
    return parser


def scene_rows(scenes):
    """The (name, function) rows of `scenes`: a function's name is its own."""
    return [(scene.__name__, scene) if callable(scene) else tuple(scene) for scene in scenes]


def run_scenes(name, scenes, setup=None, needs_session_bus=True, only=None):
    """A script's main: runs each scene in turn and returns the exit status.

    `scenes` is a list of functions, or of (name, function) rows; each is
    called as scene(context, log), where `context` is what the context
    manager setup(processes, log) yields (None without one) and log(text)
    prints a line with the seconds since the start. Every scene runs, also
    after one failed; a failed one's traceback is printed, the context's
    on_failure(name) called where it has one (a screenshot of the display),
    and the processes it left running ended. `only`, where given (--scene
    of argument_parser), is the names of the scenes to run, in their order
    in `scenes`. Returns 0 when every scene passed, 1 when one failed or
    setup did, 2 when `only` names a scene there is not (the scenes' names
    are printed) or a session bus is needed and missing."""
    if needs_session_bus and "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        print("run this inside dbus-run-session", file=sys.stderr)
        return 2
    scenes = scene_rows(scenes)
    if only:
        names = [title for title, _ in scenes]
        unknown = [title for title in only if title not in names]
        if unknown:
            print(f"{name}: no scene named {', '.join(unknown)}; its scenes: {' '.join(names)}",
                  file=sys.stderr)
            return 2
        scenes = [row for row in scenes if row[0] in only]
    started = time.monotonic()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(f"{name}: stopped by SIGTERM"))

    def log(text):
        print(f"[{time.monotonic() - started:6.2f}s] {text}", flush=True)

    processes = Processes()
    failed = []
    try:
        with (setup(processes, log) if setup else contextlib.nullcontext()) as context:
            for title, body in scenes:
                log(f"scene {title}")
                mark = len(processes.started)
                scene_started = time.monotonic()
                try:
                    body(context, log)
                    log(f"PASS {title} ({time.monotonic() - scene_started:.1f} s)")
                except Exception:
                    traceback.print_exc()
                    log(f"FAIL {title} ({time.monotonic() - scene_started:.1f} s)")
                    failed.append(title)
                    hook = getattr(context, "on_failure", None)
                    if hook:
                        try:
                            hook(f"{name}-failure-{title}")
                        except Exception as error:
                            print(f"no screenshot of the failure: {error!r}")
                finally:
                    processes.end_scene(mark)
    except Exception:
        traceback.print_exc()
        print(f"{name}: FAILED before its scenes ended", flush=True)
        return 1
    finally:
        processes.stop()
    if failed:
        print(f"{name}: FAILED {len(failed)} of {len(scenes)} scenes: {', '.join(failed)}",
              flush=True)
        return 1
    log(f"{name}: all {len(scenes)} scenes passed")
    return 0
