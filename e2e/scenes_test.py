#!/usr/bin/python3
"""The runner of scenes (scenes.py) on scenes that only note that they ran:
every scene runs, also after one failed; --scene runs only those named, in
the scenes' order; a name that names no scene runs nothing and ends with 2.
"""

import contextlib
import io
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenes import argument_parser, run_scenes  # noqa: E402


def table():
    """(tag, scene names that fail, --scene arguments, status, names run)."""
    return [
        ("all pass", [], [], 0, ["a", "b", "c"]),
        ("one fails, the rest still run", ["b"], [], 1, ["a", "b", "c"]),
        ("the first fails, the rest still run", ["a"], [], 1, ["a", "b", "c"]),
        ("one named", [], ["b"], 0, ["b"]),
        ("two named, run in the scenes' order", [], ["c", "a"], 0, ["a", "c"]),
        ("a named one fails", ["c"], ["c"], 1, ["c"]),
        ("a failing one not named", ["b"], ["a", "c"], 0, ["a", "c"]),
        ("a name of no scene", [], ["d"], 2, []),
        ("a name of no scene beside a good one", [], ["a", "d"], 2, []),
    ]


def run_row(failing, named):
    ran, entered = [], []

    def scene(title):
        def body(context, log):
            ran.append(title)
            if title in failing:
                raise AssertionError(f"{title} fails")
        return body

    @contextlib.contextmanager
    def setup(processes, log):
        entered.append(True)
        yield None

    # a plain function, and (name, function) rows
    def a(context, log):
        scene("a")(context, log)
    scenes = [a, ("b", scene("b")), ("c", scene("c"))]
    args = argument_parser().parse_args([x for name in named for x in ("--scene", name)])
    out, err = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
        status = run_scenes("scenes_test", scenes, setup, needs_session_bus=False,
                            only=args.scenes)
    return status, ran, bool(entered), out.getvalue(), err.getvalue()


def main():
    failed = 0
    for tag, failing, named, want_status, want_ran in table():
        status, ran, entered, out, err = run_row(failing, named)
        problems = []
        if status != want_status:
            problems.append(f"status {status}, want {want_status}")
        if ran != want_ran:
            problems.append(f"ran {ran}, want {want_ran}")
        if want_status == 2 and (entered or "its scenes: a b c" not in err):
            problems.append(f"the setup ran ({entered}) or the scenes were not named: {err!r}")
        for title in set(want_ran) & set(failing):
            if f"FAIL {title}" not in out:
                problems.append(f"no FAIL line for {title}")
        if problems:
            failed += 1
            print(f"FAIL {tag}: " + "; ".join(problems))
            print(out + err)
        else:
            print(f"ok   {tag}")
    parsed = argument_parser().parse_args([]).scenes
    if parsed is not None:
        failed += 1
        print(f"FAIL no --scene: args.scenes is {parsed!r}, want None")
    else:
        print("ok   no --scene: args.scenes is None")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
