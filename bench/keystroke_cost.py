#!/usr/bin/python3
"""A keystroke's cost in cpfcnpj against the same window written plainly.

The peer (bench/plain_mask_window) is the program's window in plain Qt 6: a
QLineEdit that drops typed characters other than digits, with a textChanged
slot that lays the same mask in plain code. More programs can be added with
--also LABEL=PATH (for example the program built from another commit), so
that all are measured in the same run.

Each program runs on an Xvfb server of its own, with openbox, started once
for the whole run. "FISICA" is clicked and then the number field. A block
types the eleven digits of a CPF into the emptied field (Home, Shift+End,
Backspace, outside the count) --repeats times. The programs take turns key
by key, in a fresh random order at every key, so that all meet the
machine's load alike: one XTEST key (press and release), then two
window-manager pings, answered only once the program has handled the key.

- CPU per key: the on-CPU time of all the program's threads from the key
  sent to the second ping's answer (/proc/PID/task/*/schedstat), summed
  over the block's keys and divided by them.
- Latency: from the key's press sent to the X server until the program's
  window is first drawn on afterwards (a Damage event on it); a block's
  latency is the median of its keys'.
- Instructions per key: each program once more under callgrind, counting
  only inside Qt's handling of the key events (QGuiApplicationPrivate::
  processKeyEvent: the shortcut override, the press with every handler and
  write it runs, the release), which the caret's blinking does not reach;
  the painting that follows is Qt's own and alike in every program here.
  Qt's hashing is seeded alike (QT_HASH_SEED=0), so that the count repeats.

Printed: each program's medians; against the peer, and the program against
each --also program, the median of the ratios of the blocks (and of their
differences in microseconds), each with its 95 % confidence interval from
order statistics; and the ratio of the instructions.

Usage: bench/keystroke_cost.py BUILD_DIR [--blocks N] [--repeats N] [--also LABEL=PATH]...
                                          [--callgrind-blocks N] [--callgrind-runs N] [--seed N]
"""

import argparse
import os
import random
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK
from Xlib.ext import damage
from Xlib.protocol import event as xevent

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startup import TIMEOUT_S, close_window, find_client, median_interval, start_display  # noqa: E402

OURS = "cpfcnpj"
PEER = "plain mask"
DIGITS = "12345678901"            # a CPF's eleven digits: "123.456.789-01"
RESET = ("Home", "shift+End", "BackSpace")
FISICA_AT = (55, 41)              # the "FISICA" item, client coordinates, in both windows
NUMBER_AT = (60, 74)              # the number field
WARM_UP_BLOCKS = 3
# Under callgrind only the handling of the key events is counted, which the
# caret's blinking (a repaint every half second) does not reach.
KEY_HANDLING = "QGuiApplicationPrivate::processKeyEvent*"
WAIT_S = 10


class Window:
    """One program on its own X server, driven by XTEST and watched by
    Damage and window-manager pings."""

    def __init__(self, label, program, tmp, callgrind_out=None):
        self.label = label
        self.callgrind_out = callgrind_out
        command = [program]
        if callgrind_out:
            command = ["valgrind", "--tool=callgrind", "--instr-atstart=no",
                       "--collect-atstart=no", f"--toggle-collect={KEY_HANDLING}",
                       f"--callgrind-out-file={callgrind_out}"] + command
        self.xvfb, self.wm, self.d, env = start_display(tmp)
        if callgrind_out:
            env["QT_HASH_SEED"] = "0"   # the same hashing in every run, for the same count
        if not self.d.query_extension("XTEST") or not self.d.has_extension("DAMAGE"):
            raise RuntimeError("the X server lacks XTEST or DAMAGE")
        self.d.damage_query_version()
        self.root = self.d.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask | X.StructureNotifyMask)
        self.atoms = {name: self.d.intern_atom(name) for name in ("WM_PROTOCOLS", "_NET_WM_PING")}
        self.d.sync()
        self.process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        self.pid = self.process.pid
        self.stamp = 0x6000_0000
        self.pongs = set()
        self.damaged = False
        self.filled = False
        frame = self.wait_for_map()
        self.window = find_client(frame, self.atoms["WM_PROTOCOLS"])
        if self.window is None:
            raise RuntimeError(f"{label}: no client window")
        self.window.damage_create(damage.DamageReportRawRectangles)
        self.sync()
        self.click(*FISICA_AT)
        self.click(*NUMBER_AT)

    def wait_for_map(self):
        deadline = time.monotonic() + TIMEOUT_S * (10 if self.callgrind_out else 1)
        while True:
            event = self.next_event(deadline)
            if event.type == X.MapNotify and not event.override and \
                    event.window.get_attributes().map_state == X.IsViewable:
                return event.window

    def next_event(self, deadline):
        while not self.d.pending_events():
            left = deadline - time.monotonic()
            if left <= 0:
                raise RuntimeError(f"{self.label}: no answer in time")
            select.select([self.d.fileno()], [], [], left)
        return self.d.next_event()

    def take(self, event):
        if type(event).__name__ == "DamageNotify":  # python-xlib makes its own class of it
            self.damaged = True
        elif event.type == X.ClientMessage and event.window.id == self.root.id and \
                event.client_type == self.atoms["WM_PROTOCOLS"] and \
                event.data[1][0] == self.atoms["_NET_WM_PING"]:
            self.pongs.add(event.data[1][1])

    def ping(self):
        self.stamp += 1
        stamp = self.stamp
        self.window.send_event(xevent.ClientMessage(
            window=self.window, client_type=self.atoms["WM_PROTOCOLS"],
            data=(32, [self.atoms["_NET_WM_PING"], stamp, self.window.id, 0, 0])),
            event_mask=X.NoEventMask)
        self.d.flush()
        deadline = time.monotonic() + self.wait_s()
        while stamp not in self.pongs:
            self.take(self.next_event(deadline))
        self.pongs.discard(stamp)

    def wait_s(self):
        return WAIT_S * (10 if self.callgrind_out else 1)

    def sync(self):
        """Returns once the program has handled everything sent before: Qt
        answers a ping as it reads it, before the events read with it, so the
        second answer comes only after those."""
        self.ping()
        self.ping()

    def keycode(self, name):
        code = self.d.keysym_to_keycode(XK.string_to_keysym(name))
        if not code:
            raise RuntimeError(f"no key for {name!r}")
        return code

    def key(self, combo):
        *mods, name = combo.split("+")
        codes = [self.keycode({"shift": "Shift_L"}[m]) for m in mods] + [self.keycode(name)]
        for code in codes:
            self.d.xtest_fake_input(X.KeyPress, code)
        for code in reversed(codes):
            self.d.xtest_fake_input(X.KeyRelease, code)
        self.d.flush()

    def click(self, x, y):
        at = self.root.translate_coords(self.window, x, y)
        self.d.xtest_fake_input(X.MotionNotify, x=at.x, y=at.y)
        self.sync()
        self.d.xtest_fake_input(X.ButtonPress, 1)
        self.sync()
        self.d.xtest_fake_input(X.ButtonRelease, 1)
        self.sync()

    def cpu_ns(self):
        total = 0
        for task in os.listdir(f"/proc/{self.pid}/task"):
            try:
                with open(f"/proc/{self.pid}/task/{task}/schedstat") as stat:
                    total += int(stat.read().split()[0])
            except FileNotFoundError:
                pass  # a thread that ended meanwhile
        return total

    def typed_key(self, name):
        """Types one key; returns the seconds until the window was drawn on."""
        self.damaged = False
        sent = time.perf_counter()
        self.key(name)
        deadline = time.monotonic() + self.wait_s()
        while not self.damaged:
            self.take(self.next_event(deadline))
        drawn = time.perf_counter()
        self.sync()
        return drawn - sent

    def empty(self):
        """Empties the field the digits were typed into, key by key, each
        key's repaint awaited: after the last one nothing of them is left to
        handle, which under callgrind's slowness two pings do not ensure."""
        if self.filled:
            for name in RESET:
                self.typed_key(name)
        self.filled = False

    def block(self, repeats):
        """Types DIGITS `repeats` times, the field emptied before each."""
        for _ in range(repeats):
            self.empty()
            self.counting(True)
            for digit in DIGITS:
                self.typed_key(digit)
            self.counting(False)
            self.filled = True

    def counting(self, on):
        """Under callgrind, counts instructions only while the digits are typed."""
        if self.callgrind_out:
            subprocess.run(["callgrind_control", "--instr=" + ("on" if on else "off"),
                            str(self.pid)], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def zero(self):
        subprocess.run(["callgrind_control", "--zero", str(self.pid)], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def instructions(self):
        """The instructions counted, once the program has ended."""
        with open(self.callgrind_out) as dump:
            for line in dump:
                if line.startswith("totals:"):
                    return int(line.split()[1])
        raise RuntimeError(f"{self.label}: no total in {self.callgrind_out}")

    def close(self):
        try:
            if self.process.poll() is None:
                close_window(self.d, self.window, self.label)
                self.process.wait(timeout=TIMEOUT_S)
        except (subprocess.TimeoutExpired, RuntimeError):
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        finally:
            self.wm.terminate()
            self.wm.wait()
            self.xvfb.terminate()
            self.xvfb.wait()


def interleaved_block(windows, repeats, order):
    """{label: (CPU µs per key, median latency µs)} of typing DIGITS
    `repeats` times into every window, key by key in turn, in a fresh random
    order at every key, so that all meet the machine's load alike."""
    cpu = {window.label: 0 for window in windows}
    latencies = {window.label: [] for window in windows}
    for _ in range(repeats):
        for window in windows:
            window.empty()
        for digit in DIGITS:
            order.shuffle(windows)
            for window in windows:
                before = window.cpu_ns()
                latencies[window.label].append(window.typed_key(digit))
                cpu[window.label] += window.cpu_ns() - before
        for window in windows:
            window.filled = True
    return {label: (cpu[label] / 1e3 / len(latencies[label]),
                    statistics.median(latencies[label]) * 1e6) for label in cpu}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--blocks", type=int, default=60)
    parser.add_argument("--also", action="append", default=[], metavar="LABEL=PATH",
                        help="another program to measure in the same run")
    parser.add_argument("--repeats", type=int, default=4,
                        help="times each block types the digits")
    parser.add_argument("--callgrind-blocks", type=int, default=2,
                        help="blocks typed under callgrind for the instructions per key (0: none)")
    parser.add_argument("--callgrind-runs", type=int, default=1,
                        help="runs under callgrind per program, of which the median counts")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    programs = {OURS: os.path.join(args.build, "app", "cpfcnpj")}
    for also in args.also:
        label, _, path = also.partition("=")
        if not path:
            parser.error(f"--also {also}: LABEL=PATH expected")
        programs[label] = path
    programs[PEER] = os.path.join(args.build, "bench", "plain_mask_window")
    for label, path in programs.items():
        if not os.access(path, os.X_OK):
            sys.exit(f"{label}: {path} is not an executable")
    for tool in ("Xvfb", "openbox") + (("valgrind", "callgrind_control")
                                        if args.callgrind_blocks else ()):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is missing")

    order = random.Random(args.seed)
    cpu = {label: [] for label in programs}
    latency = {label: [] for label in programs}
    windows = []
    with tempfile.TemporaryDirectory() as tmp:
        try:
            for label, path in programs.items():
                windows.append(Window(label, path, tmp))
            for number in range(WARM_UP_BLOCKS + args.blocks):
                costs = interleaved_block(windows, args.repeats, order)
                if number >= WARM_UP_BLOCKS:
                    for label, (per_key, late) in costs.items():
                        cpu[label].append(per_key)
                        latency[label].append(late)
        finally:
            for window in windows:
                window.close()
        instructions = {}
        for label, path in programs.items() if args.callgrind_blocks else ():
            counts = []
            for _ in range(args.callgrind_runs):
                window = Window(label, path, tmp, os.path.join(tmp, "callgrind.out"))
                try:
                    window.block(1)  # warm-up (the first key loads the compose table)
                    window.zero()
                    for _ in range(args.callgrind_blocks):
                        window.block(args.repeats)
                finally:
                    window.close()
                counts.append(window.instructions() / (args.callgrind_blocks * args.repeats
                                                       * len(DIGITS)))
            instructions[label] = statistics.median(counts)

    print(f"{args.blocks} blocks of {args.repeats} x {len(DIGITS)} keys, "
          "each program on its own Xvfb + openbox")
    print(f"{'':20} {'CPU µs/key':>11} {'latency µs':>11} {'instructions/key':>17}")
    for label in programs:
        ins = f"{instructions[label]:17.0f}" if label in instructions else ""
        print(f"{label:20} {statistics.median(cpu[label]):11.1f} "
              f"{statistics.median(latency[label]):11.1f} {ins}")
    print()
    print("block by block: median ratio [95 % interval], median difference µs [95 % interval]")
    pairs = [(label, PEER) for label in programs if label != PEER]
    pairs += [(OURS, label) for label in programs if label not in (OURS, PEER)]
    for a, b in pairs:
        line = f"{a + ' / ' + b:30}"
        for what, values in (("CPU", cpu), ("latency", latency)):
            ratios = [x / y for x, y in zip(values[a], values[b])]
            low, high = median_interval(ratios)
            differences = [x - y for x, y in zip(values[a], values[b])]
            d_low, d_high = median_interval(differences)
            line += (f"   {what} {statistics.median(ratios):5.3f} [{low:5.3f}, {high:5.3f}]"
                     f" {statistics.median(differences):+6.1f} [{d_low:+.1f}, {d_high:+.1f}]")
        if a in instructions and b in instructions:
            line += f"   instructions {instructions[a] / instructions[b]:5.3f}"
        print(line)


if __name__ == "__main__":
    main()
