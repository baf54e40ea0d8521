#!/usr/bin/python3
"""A seeded storm of real X input against cpfcnpj.

Starts the same desktop as the other scripts (desktop.py: Xvfb on a display it picks itself,
openbox, the accessibility bus) and the program, then sends --count random
key events through XTEST: digits, letters, Ctrl and Alt combinations, Tab,
Return, Escape and the editing keys. Between them it clicks the edit boxes
and the radio items, which moves the focus and so opens the field's message
boxes, and pastes hostile texts (digits, emoji, combining marks, invalid
UTF-8, NUL bytes, right-to-left text, every byte; up to 1 MiB) offered on
CLIPBOARD and PRIMARY by xclip, with Ctrl+V, Shift+Insert, the context menu
and the middle button. The same seed sends the same input.

It fails when the program ends before it is closed, writes a sanitizer report
to its standard error, does not answer _NET_WM_PING within the wait limit (polling.py), keeps a
message box open however often Return is pressed, or does not end with
status 0 when its window is closed at the end.

Usage: dbus-run-session -- /usr/bin/python3 storm.py --program PATH --seed N --count KEYS
                                                     [--shots DIR]
"""

import contextlib
import os
import random
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from Xlib import X

from accessible import extents
from desktop import Desktop
from polling import TIMEOUT, Failure, expect, poll
from program import SANITIZER_REPORT, Program, check_stderr, wait_exit
from scenes import argument_parser, run_scenes
from x_session import PING_LIMIT, XSession

PING_EVERY = 16          # keys between two pings
SETTLE_LIMIT = TIMEOUT   # seconds Return/Escape get to close every box and menu
FOCUS_BACK = 1.0         # seconds the window manager gets to move the focus on its own
OFFERS = 4               # times xclip is started for one paste before the storm fails


# Keys the window manager takes for itself (openbox's default bindings), or
# that close the window: the storm never sends them.
WM_KEYS = {"alt+F4", "alt+Escape", "alt+space", "alt+Tab", "alt+shift+Tab", "ctrl+alt+Tab",
           "ctrl+alt+BackSpace", "ctrl+alt+Delete", "Print", "alt+Print"}
WM_KEYS |= {f"{mods}+{arrow}" for mods in ("ctrl+alt", "alt+shift")
            for arrow in ("Left", "Right", "Up", "Down")}

LETTERS = [chr(c) for c in range(ord("a"), ord("z") + 1)]
DIGITS = [str(d) for d in range(10)]
EDITING = ["BackSpace", "Delete", "Home", "End", "Left", "Right", "Up", "Down", "Insert"]

# (weight, keys) rows: one row is drawn by weight, then a key of it.
KEY_TABLE = [
    (30, DIGITS),
    (5, LETTERS),
    (2, [f"shift+{c}" for c in LETTERS]),
    (3, ["space", "period", "minus", "slash", "comma", "shift+8", "shift+equal"]),
    (15, EDITING),
    (6, [f"shift+{k}" for k in ("Left", "Right", "Home", "End", "Up", "Down")]),
    (3, ["ctrl+Left", "ctrl+Right", "ctrl+BackSpace", "ctrl+Delete", "ctrl+shift+Left",
         "ctrl+shift+Right", "ctrl+Home", "ctrl+End"]),
    (7, ["Tab"]),
    (4, ["shift+Tab"]),
    (3, ["Return"]),
    (1, ["KP_Enter"]),
    (3, ["Escape"]),
    (6, [f"ctrl+{c}" for c in LETTERS]),
    (1, [f"ctrl+shift+{c}" for c in LETTERS]),
    (3, [f"alt+{c}" for c in LETTERS + DIGITS]),
    (1, [f"ctrl+alt+{c}" for c in LETTERS]),
    (1, [f"alt+{k}" for k in ("Left", "Right", "Up", "Down", "Return", "BackSpace")]),
    (1, ["Menu", "shift+F10"]),
    (1, ["shift+Insert", "ctrl+Insert", "shift+Delete"]),
]
KEY_TABLE = [(weight, [k for k in keys if k not in WM_KEYS]) for weight, keys in KEY_TABLE]

# Texts for the pastes. Each kind makes text of a given length from a random
# source; "chars" counts code points (bytes for the byte kinds).
EMOJI = ([chr(c) for c in range(0x1F300, 0x1FAFF)] + ["\u200d", "\ufe0f"]
         + [chr(c) for c in range(0x1F3FB, 0x1F400)] + [chr(c) for c in range(0x1F1E6, 0x1F200)])
COMBINING = ([chr(c) for c in range(0x0300, 0x0370)] + [chr(c) for c in range(0x20D0, 0x20F1)]
             + [chr(c) for c in range(0xFE20, 0xFE30)])
RTL = ([chr(c) for c in range(0x05D0, 0x05EB)] + [chr(c) for c in range(0x0627, 0x064B)]
       + [chr(c) for c in range(0x0660, 0x066A)] + [chr(c) for c in range(0x06F0, 0x06FA)]
       + ["\u202a", "\u202b", "\u202c", "\u202d", "\u202e", "\u2066", "\u2067", "\u2068",
          "\u2069", "\u200e", "\u200f", "\u061c"] + DIGITS + [".", "-", "/"])
INVALID_UTF8 = [b"\x80", b"\xbf", b"\xc0\x80", b"\xc1\xbf", b"\xe0\x80\x80", b"\xed\xa0\x80",
                b"\xed\xbf\xbf", b"\xed\xa0\xbd\xed\xb8\x80", b"\xf4\x90\x80\x80", b"\xf5",
                b"\xfe", b"\xff", b"\xe2\x82", b"\xf0\x9f\x98", b"\xf8\x88\x80\x80\x80"]
NUMBERS = ["52091384615", "11222333000181", "123.456.789-09", "11.222.333/0001-81",
           "12a.456.789-09", "123.56..789-09", "123.456.789-0a", "12345678900"]


def text_kind(alphabet):
    return lambda rng, chars: "".join(rng.choices(alphabet, k=chars)).encode()


def combining_text(rng, chars):
    # Bases each carrying a long run of marks, the longest run first.
    out, left = [], chars
    while left > 0:
        marks = min(left - 1, rng.choice((3, 50, 2000, chars)))
        out.append(rng.choice(LETTERS + DIGITS) + "".join(rng.choices(COMBINING, k=marks)))
        left -= marks + 1
    return "".join(out).encode()


def invalid_utf8(rng, chars):
    out = bytearray()
    while len(out) < chars:
        out += rng.choice(INVALID_UTF8) if rng.random() < 0.5 else rng.choice(DIGITS).encode()
    return bytes(out[:chars])


def nul_bytes(rng, chars):
    if rng.random() < 0.3:
        return bytes(chars)
    return bytes(0 if rng.random() < 0.3 else rng.choice(b"0123456789") for _ in range(chars))


def every_byte(rng, chars):
    return rng.randbytes(chars)


def numbers(rng, chars):
    text = rng.choice(NUMBERS)
    return (text * (chars // len(text) + 1))[:chars].encode()


PAYLOADS = {
    "digits": text_kind(DIGITS),
    "emoji": text_kind(EMOJI),
    "combining": combining_text,
    "invalid-utf8": invalid_utf8,
    "nul": nul_bytes,
    "rtl": text_kind(RTL),
    "bytes": every_byte,
    "numbers": numbers,
}
SIZES = [(35, "small"), (40, 32767), (25, 1 << 20)]   # (weight, code points or bytes)
TARGETS = ["UTF8_STRING", "UTF8_STRING", "STRING", "text/plain", "text/plain;charset=utf-8"]
PASTE_WAYS = [  # (weight, selection, how)
    (4, "clipboard", "ctrl+v"),
    (2, "clipboard", "shift+Insert"),
    (2, "clipboard", "menu"),
    (3, "primary", "middle"),
]


def weighted(rng, rows):
    return rng.choices(rows, weights=[row[0] for row in rows])[0]


class ErrorStream(threading.Thread):
    """Copies the program's standard error as it comes, so that a long run
    cannot fill the pipe, and keeps the lines that are sanitizer reports."""

    KEEP = 8 << 20   # bytes of it kept for the report and the log

    def __init__(self, stream):
        super().__init__(daemon=True)
        self.fd = stream.fileno()
        self.kept = bytearray()
        self.size = 0
        self.reports = []
        self.lines = 0

    def run(self):
        partial = b""
        while True:
            chunk = os.read(self.fd, 1 << 16)
            if not chunk:
                break
            self.size += len(chunk)
            if len(self.kept) < self.KEEP:
                self.kept += chunk[:self.KEEP - len(self.kept)]
            *lines, partial = (partial + chunk).split(b"\n")
            self.take(lines)
        self.take([partial] if partial else [])

    def take(self, lines):
        self.lines += len(lines)
        self.reports += [line for line in lines
                         if SANITIZER_REPORT.search(line.decode(errors="replace"))]

    def report(self):
        shown = b"\n".join(self.reports[:20]).decode(errors="replace")
        return f"{len(self.reports)} sanitizer report lines:\n{shown}\nstandard error ends:\n{self.tail()}"

    def tail(self, count=40):
        return b"\n".join(bytes(self.kept).splitlines()[-count:]).decode(errors="replace")


class Storm:
    def __init__(self, desktop, program, x, errors, seed, folder, log):
        self.desktop, self.program, self.x, self.errors = desktop, program, x, errors
        self.rng = random.Random(seed)
        self.seed = seed
        self.folder = folder
        self.log = log
        self.keys = 0            # keys the storm drew
        self.extra_keys = 0      # Return and Escape pressed to close what stayed open
        self.clicks = 0
        self.pastes = {}         # (kind, size, how) -> count
        self.pastes_blocked = 0  # pastes sent while a box was open
        self.refocus = 0
        self.offers_lost = 0     # xclips that lost the selection before the paste
        self.pings = []
        self.worst = (0.0, None)  # the slowest ping and the step it came after
        self.recent = []         # the last steps, for a failure's report
        self.files = {}
        self.controls = {name: extents(getattr(program, name))
                         for name in ("edit1", "edit2", "fisica", "juridica")}
        self.memory = [memory(program.process.pid)]   # (MiB resident, MiB peak) per 1000 keys

    # what can go wrong

    def check(self):
        self.x.update()
        if self.errors.reports:
            raise Failure(self.errors.report())
        if self.program.process.poll() is not None:
            raise Failure(f"the program ended with status {self.program.process.returncode}"
                          f" during the storm:\n" + self.errors.tail())

    def ping(self):
        times = self.x.sync()
        self.check()
        if None in times:
            raise Failure(f"the window did not answer a ping within {PING_LIMIT} s")
        if max(times) > self.worst[0]:
            self.worst = (max(times), self.recent[-1] if self.recent else "the start")
        self.pings += times
        if not self.focused():
            # The window manager moves the focus on its own time when a box
            # closes: only a focus that stays lost is given back.
            deadline = time.monotonic() + FOCUS_BACK
            while not self.focused() and time.monotonic() < deadline:
                time.sleep(0.02)
                self.x.update()
            self.check()
            if not self.focused():
                self.refocus += 1
                self.x.activate(next(iter(self.x.boxes), self.x.main))

    def focused(self):
        active = self.x.active()
        return active == self.x.main or active in self.x.boxes or bool(self.x.popups)

    def settle(self):
        """Closes every open box and menu with Escape and Return."""
        deadline = time.monotonic() + SETTLE_LIMIT
        while True:
            self.ping()
            if not self.x.boxes and not self.x.popups:
                return
            if time.monotonic() > deadline:
                raise Failure(f"{len(self.x.boxes)} message boxes and {len(self.x.popups)}"
                              f" menus stay open whatever is pressed")
            if self.x.popups:
                self.x.key("Escape")
            else:
                box = next(iter(self.x.boxes))
                if self.x.active() != box:
                    self.x.activate(box)
                self.x.key("Return")
            self.extra_keys += 1

    # the steps

    def note(self, what):
        self.recent = self.recent[-29:] + [f"{self.x.step}: {what}"]

    def centre(self, name):
        x, y, w, h = self.controls[name]
        return x + w // 2, y + h // 2

    def key_step(self):
        _, keys = weighted(self.rng, KEY_TABLE)
        key = self.rng.choice(keys)
        self.note(f"key {key}")
        self.x.key(key)
        self.keys += 1
        if self.keys % PING_EVERY == 0:
            self.ping()

    def click_step(self):
        roll = self.rng.random()
        button = 1 if roll < 0.8 else 3 if roll < 0.9 else 2
        target = self.rng.choices(["edit1", "edit2", "fisica", "juridica", "anywhere"],
                                  weights=[30, 25, 15, 15, 15])[0]
        if target == "anywhere":
            x0, y0, w, h = self.x.client_rect()
            x, y = x0 + self.rng.randrange(w), y0 + self.rng.randrange(h)
        else:
            x, y = self.centre(target)
        times = self.rng.choices([1, 2, 3], weights=[85, 10, 5])[0]
        self.note(f"click {button} x{times} on {target} at {x},{y}")
        self.x.click(x, y, button, times)
        self.clicks += 1
        self.ping()

    def payload(self, kind, size):
        chars = self.rng.randint(1, 64) if size == "small" else size
        key = (kind, chars)
        if key not in self.files:
            data = PAYLOADS[kind](random.Random(f"{self.seed}-{kind}-{chars}"), chars)
            if size == 1 << 20:
                data = data[:size]
            path = os.path.join(self.folder, f"{kind}-{chars}.bin")
            with open(path, "wb") as out:
                out.write(data)
            self.files[key] = path
        return self.files[key]

    def offer(self, selection, path, target):
        """Has xclip serve the file on the selection until someone else takes it.

        The program can take the selection back before the paste, from a
        focus the window manager gives it late (an edit box selects its text
        when the focus comes back from a box): xclip then ends, and is
        started again. The wait for xclip's taking it ends at once when it
        ends, where it used to be tried until the limit."""
        for _ in range(OFFERS):
            # Once the program has handled the keys sent so far it selects
            # no text of its own for them after xclip took the selection.
            self.ping()
            before = self.x.selection_owner(selection)
            # -quiet keeps it in the foreground, so that it is ours to stop;
            # it then writes a line per request, which goes nowhere.
            xclip = self.desktop.processes.start(
                ["xclip", "-quiet", "-selection", selection, "-t", target, "-i", path],
                self.desktop.env, stderr=subprocess.DEVNULL)

            def owned():
                if xclip.poll() is not None:
                    return "ended"
                return self.x.selection_owner(selection) not in (before, X.NONE) and "owned"
            if poll(f"xclip to own {selection}", owned) == "owned":
                return
            self.offers_lost += 1
            self.note(f"xclip ended with status {xclip.returncode} before the paste")
        raise Failure(f"xclip lost {selection} before the paste {OFFERS} times")

    def paste_step(self):
        kind = self.rng.choice(sorted(PAYLOADS))
        size = weighted(self.rng, SIZES)[1]
        _, selection, how = weighted(self.rng, PASTE_WAYS)
        target = self.rng.choices(["edit1", "edit2"], weights=[2, 3])[0]
        xtype = self.rng.choice(TARGETS)
        path = self.payload(kind, size)
        self.note(f"paste {kind} {os.path.getsize(path)} bytes as {xtype} "
                  f"on {selection} into {target} by {how}")
        self.offer(selection, path, xtype)
        # Focus the target first: leaving the field can open a box, which is
        # closed before the paste so that the paste reaches the edit box.
        self.settle()
        for _ in range(3):
            self.x.click(*self.centre(target))
            self.ping()
            if not self.x.boxes:
                break
            self.settle()
        if self.x.boxes:
            self.pastes_blocked += 1
        if how == "middle":
            self.x.click(*self.centre(target), button=2)
        elif how == "menu":
            self.x.click(*self.centre(target), button=3)
            # No menu opens while a box is open.
            deadline = time.monotonic() + SETTLE_LIMIT
            while not self.x.popups and not self.x.boxes and time.monotonic() < deadline:
                self.ping()
            self.x.key("p")
        else:
            self.x.key(how)
        label = (kind, "small" if size == "small" else os.path.getsize(path), how)
        self.pastes[label] = self.pastes.get(label, 0) + 1
        self.ping()

    def step(self):
        roll = self.rng.random()
        if roll < 0.012:
            self.paste_step()
        elif roll < 0.07:
            self.click_step()
        else:
            self.key_step()
        self.x.step += 1
        self.check()
        overdue = [w for w, opened in {**self.x.boxes, **self.x.popups}.items()
                   if self.x.overdue(opened)]
        if overdue:
            self.settle()

    def run(self, count):
        started = time.monotonic()
        progress = 1000
        while self.keys < count:
            self.step()
            if self.keys >= progress:
                progress += 1000
                self.memory.append(memory(self.program.process.pid))
                self.log(f"{self.keys} keys, {sum(self.pastes.values())} pastes, "
                         f"{self.x.boxes_seen} boxes, worst ping {self.worst[0]:.3f} s, "
                         f"{self.memory[-1][0]:.0f} MiB resident")
        self.settle()
        self.memory.append(memory(self.program.process.pid))
        return time.monotonic() - started

    def report(self, elapsed):
        pastes = sum(self.pastes.values())
        by_kind, by_way = {}, {}
        for (kind, _, how), n in self.pastes.items():
            by_kind[kind] = by_kind.get(kind, 0) + n
            by_way[how] = by_way.get(how, 0) + n
        big = sum(n for (_, size, _), n in self.pastes.items() if size != "small")
        print(f"storm: seed {self.seed}: {self.keys} keys (+{self.extra_keys} to close boxes),"
              f" {self.clicks} clicks, {pastes} pastes ({big} of 32767 chars or more,"
              f" {self.pastes_blocked} with a box open), {self.x.boxes_seen} boxes,"
              f" {self.x.popups_seen} menus, in {elapsed:.1f} s")
        print(f"storm: pastes by kind {dict(sorted(by_kind.items()))}")
        print(f"storm: pastes by way {dict(sorted(by_way.items()))}")
        print(f"storm: {len(self.pings)} pings, median {statistics.median(self.pings) * 1000:.1f} ms,"
              f" worst {self.worst[0] * 1000:.1f} ms (after step {self.worst[1]});"
              f" focus given back {self.refocus} times; {self.offers_lost} offers taken back")
        print(f"storm: memory resident {self.memory[0][0]:.0f} MiB at the start, "
              f"{self.memory[-1][0]:.0f} MiB at the end, peak {self.memory[-1][1]:.0f} MiB; "
              f"{self.errors.lines} lines on standard error")


def memory(pid):
    """The process's resident and peak resident memory in MiB."""
    with open(f"/proc/{pid}/status") as status:
        values = dict(line.split(":", 1) for line in status)
    return tuple(int(values[name].split()[0]) / 1024 for name in ("VmRSS", "VmHWM"))


def close(program, x, storm, errors):
    """Closes the window as its title bar's close button does and fails
    unless the program then ends with status 0 and no sanitizer report on
    its stderr (ErrorStream's). On a busy machine the window manager can
    give the focus back so late after the last box that leaving the number
    field opens another one, and a window a box blocks takes no close: that
    box is closed as every other, and the window closed again."""
    def ended_or_boxed():
        x.update()
        return program.process.poll() is not None or bool(x.boxes)
    try:
        while program.process.poll() is None:
            storm.settle()
            subprocess.run(("wmctrl", "-i", "-c", hex(x.main)), env=program.desktop.env,
                           capture_output=True)
            poll("the program to end, or a box to open", ended_or_boxed)
    except Failure as failure:
        raise Failure(f"{failure} ({len(x.boxes)} message boxes open)") from None
    errors.join(timeout=TIMEOUT)
    check_stderr(errors.report() if errors.reports else "")
    expect("the exit status", wait_exit(program.process), 0)


def main():
    parser = argument_parser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--count", type=int, default=3000, help="keys to send")
    parser.add_argument("--shots", help="folder for the screenshots and the program's stderr")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 32)
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    print(f"storm: seed {seed}, {args.count} keys; to replay: storm.py --program {args.program}"
          f" --seed {seed} --count {args.count}", flush=True)

    @contextlib.contextmanager
    def setup(processes, log):
        yield Desktop(processes, args.shots)

    def storm_scene(desktop, log):
        storm = errors = None
        started = time.monotonic()
        try:
            with tempfile.TemporaryDirectory() as folder:
                program = Program(desktop, os.path.abspath(args.program))
                errors = ErrorStream(program.process.stderr)
                errors.start()
                program.wait_focus(program.edit2)
                x = XSession(desktop.env["DISPLAY"], program.process.pid,
                             int(program.window_id(), 16))
                x.ended = lambda: program.process.poll() is not None
                storm = Storm(desktop, program, x, errors, seed, folder, log)
                log(f"the window is up (process {program.process.pid}); the storm starts")
                elapsed = storm.run(args.count)
                if args.shots:
                    desktop.shot("storm-end")
                close(program, x, storm, errors)
                storm.report(elapsed)
        except Exception:
            if storm:
                print("the last steps:\n  " + "\n  ".join(storm.recent))
                try:
                    storm.report(time.monotonic() - started)
                except Exception:
                    pass
            raise
        finally:
            if errors and args.shots:
                with open(os.path.join(args.shots, "storm-stderr.txt"), "wb") as out:
                    out.write(errors.kept)

    return run_scenes(f"storm (seed {seed})", [("storm", storm_scene)], setup, only=args.scenes)


if __name__ == "__main__":
    sys.exit(main())
