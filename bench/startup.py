#!/usr/bin/python3
"""Start-up time, peak memory and instructions of cpfcnpj against its peers.

The peers: the same window written plainly in Qt 6 (bench/plain_window), and
a bare Qt window (bench/bare_window), the floor that any Qt program pays.
More programs can be added with --also LABEL=PATH, for example the program
built from another commit, so that both are measured in the same run.

Under its own Xvfb with openbox, each program runs under dbus-run-session,
with a session bus as on a desktop. The time runs from the moment the
program is executed (after the bus is up) until its top-level window is
mapped and viewable, seen from X events (MapNotify on the root's children,
then the window's map state). The window is then closed through the window
manager protocol (WM_DELETE_WINDOW) and the peak resident memory read from
/usr/bin/time -v. The programs take turns, round after round, the first
of each round rotating; the medians are printed, and for each pair the
median and quartiles of the ratios of the runs of the same round, and the
95 % confidence interval of that median.

The CPU time by the map is printed beside it: all the program's threads,
also those that ended before the map, from a control group of its own (cgroup
v2 cpu.stat or v1 cpuacct; without either, only the threads alive at the
map, and the table says so). It leaves out the waits on the X server, the
bus and the window manager, and counts work that the program does on more
than one core at once in full. The instructions up to the first map come from
callgrind, dumped at the program's first xcb_map_window call: they do not
depend on the machine's load.

Usage: bench/startup.py BUILD_DIR [--rounds N] [--also LABEL=PATH]...
                                  [--callgrind-runs N]
"""

import argparse
import glob
import math
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, Xatom, display as xdisplay, protocol

SCREEN = "1024x768x24"
TIMEOUT_S = 30
CALLGRIND_TIMEOUT_S = 300
OURS = "cpfcnpj"
PEERS = ("plain Qt", "bare window")

# Executed inside the session: tells the script through a pipe that the bus
# is up and which process the program will be, waits until the script has put
# it into its control group, then becomes the program, so that the time's
# child is the program.
MARK_AND_EXEC = ('printf "%s\\n" $$ >&{fd}; exec {fd}>&-; read -r _ <&{gate}; exec {gate}<&-; '
                 'exec "$@"')


class CpuAccount:
    """CPU time of one process and all its threads, in a control group of its own."""

    def __init__(self):
        self.usage_file, self.group = None, None
        for root, usage in (("/sys/fs/cgroup", "cpu.stat"), ("/sys/fs/cgroup/unified", "cpu.stat"),
                            ("/sys/fs/cgroup/cpuacct", "cpuacct.usage")):
            group = os.path.join(root, f"cpfcnpj-startup-{os.getpid()}")
            try:
                os.mkdir(group)
            except OSError:
                continue
            if os.path.exists(os.path.join(group, usage)):
                self.group, self.usage_file = group, os.path.join(group, usage)
                break
            os.rmdir(group)

    def whole(self):
        return self.group is not None

    def join(self, pid):
        if self.group:
            with open(os.path.join(self.group, "cgroup.procs"), "w") as procs:
                procs.write(str(pid))

    def ms(self, pid):
        if not self.group:
            return cpu_ms(pid)
        with open(self.usage_file) as usage:
            text = usage.read()
        if self.usage_file.endswith("cpu.stat"):
            return next(int(line.split()[1]) for line in text.splitlines()
                        if line.startswith("usage_usec")) / 1e3
        return int(text) / 1e6

    def close(self):
        if self.group:
            os.rmdir(self.group)


def start_display(tmp):
    """Xvfb on a free display number, with openbox managing it."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN,
                             "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        name = ":" + pipe.readline().strip()
    env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb", HOME=os.environ.get("HOME", tmp))
    for variable in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                     "QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_QPA_PLATFORMTHEME",
                     "QT_SCALE_FACTOR", "QT_FONT_DPI"):
        env.pop(variable, None)
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    dpy = xdisplay.Display(name)
    check = dpy.intern_atom("_NET_SUPPORTING_WM_CHECK")
    deadline = time.monotonic() + TIMEOUT_S
    while dpy.screen().root.get_full_property(check, Xatom.WINDOW) is None:
        if time.monotonic() > deadline:
            raise RuntimeError("openbox did not start")
        time.sleep(0.05)
    return xvfb, wm, dpy, env


def close_window(dpy, window, what):
    """Asks the client under `window` to close, as a window manager's close
    button does (WM_DELETE_WINDOW)."""
    protocols = dpy.intern_atom("WM_PROTOCOLS")
    delete = dpy.intern_atom("WM_DELETE_WINDOW")
    client = find_client(window, protocols)
    if client is None:
        raise RuntimeError(f"{what}: no window takes WM_DELETE_WINDOW")
    client.send_event(protocol.event.ClientMessage(
        window=client, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0])))
    dpy.flush()


def find_client(window, wm_protocols):
    """The window under `window` (itself included) that speaks WM_PROTOCOLS."""
    if window.get_full_property(wm_protocols, Xatom.ATOM) is not None:
        return window
    for child in window.query_tree().children:
        found = find_client(child, wm_protocols)
        if found is not None:
            return found
    return None


def cpu_ms(pid):
    """On-CPU time of all threads of `pid` so far, in milliseconds."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
            total += int(stat.read().split()[0])
    return total / 1e6


def one_run(program, dpy, env, account):
    """(ms from exec to the map, CPU ms by then, peak resident MiB) of one start."""
    root = dpy.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    dpy.sync()
    while dpy.pending_events():
        dpy.next_event()
    mark_read, mark_write = os.pipe()
    gate_read, gate_write = os.pipe()
    with tempfile.NamedTemporaryFile("r", suffix=".time") as report:
        process = subprocess.Popen(
            ["dbus-run-session", "--", "/usr/bin/time", "-v", "-o", report.name,
             "sh", "-c", MARK_AND_EXEC.format(fd=mark_write, gate=gate_read), "sh", program],
            env=env, pass_fds=(mark_write, gate_read), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(mark_write)
        os.close(gate_read)
        cpu_before = 0
        began, shown, window, pid, cpu = None, None, None, None, None
        deadline = time.monotonic() + TIMEOUT_S
        try:
            while shown is None:
                if time.monotonic() > deadline:
                    raise RuntimeError(f"{program} showed no window")
                if not dpy.pending_events():
                    ready, _, _ = select.select([dpy] + ([mark_read] if began is None else []),
                                                [], [], 0.05)
                    if mark_read in ready:
                        mark = os.read(mark_read, 32)
                        if mark:
                            pid = int(mark.split()[0])
                            account.join(pid)
                            cpu_before = account.ms(pid)
                            began = time.perf_counter()
                            os.write(gate_write, b"go\n")
                            os.close(gate_write)
                            gate_write = None
                    continue
                event = dpy.next_event()
                if event.type == X.MapNotify and not event.override:
                    if event.window.get_attributes().map_state == X.IsViewable:
                        window, shown = event.window, time.perf_counter()
                        if pid is not None:
                            cpu = account.ms(pid) - cpu_before
            if began is None:
                raise RuntimeError(f"{program}: the window was mapped before the program ran")
            close_window(dpy, window, program)
            process.wait(timeout=TIMEOUT_S)
        except BaseException:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            raise
        finally:
            os.close(mark_read)
            if gate_write is not None:
                os.close(gate_write)
        rss = next(int(line.split(":")[1]) for line in report.read().splitlines()
                   if "Maximum resident set size" in line)
    return (shown - began) * 1000, cpu, rss / 1024


def instructions_to_map(program, env, out_dir):
    """Instructions the program executes up to its first xcb_map_window call."""
    out = os.path.join(out_dir, "callgrind.out")
    process = subprocess.Popen(
        ["dbus-run-session", "--", "valgrind", "--tool=callgrind", "--dump-before=xcb_map_window",
         "--dump-instr=no", "--compress-strings=no", f"--callgrind-out-file={out}", program],
        env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        start_new_session=True)
    first = out + ".1"
    deadline = time.monotonic() + CALLGRIND_TIMEOUT_S
    try:
        while True:
            if time.monotonic() > deadline:
                raise RuntimeError(f"{program}: no map under callgrind")
            if process.poll() is not None and not os.path.exists(first):
                raise RuntimeError(f"{program} ended under callgrind before its first map")
            if os.path.exists(first):
                with open(first) as dump:
                    lines = dump.read().splitlines()
                total = next((line for line in lines if line.startswith(("summary:", "totals:"))),
                             None)
                if total is not None:
                    return int(total.split()[1])
            time.sleep(0.1)
    finally:
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
        process.wait()


def median_interval(values, z=1.96):
    """The 95 % confidence interval of the median of values, from order
    statistics (the ranks a binomial count puts around the middle): it needs
    no assumption about how the values spread."""
    ordered = sorted(values)
    n = len(ordered)
    half_width = z * math.sqrt(n) / 2
    low = max(0, math.floor(n / 2 - half_width))
    high = min(n - 1, math.ceil(n / 2 + half_width))
    return ordered[low], ordered[high]


def quartiles(values):
    if len(values) < 2:
        return values[0], values[0], values[0]
    q1, q2, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q1, q2, q3


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--rounds", type=int, default=21)
    parser.add_argument("--also", action="append", default=[], metavar="LABEL=PATH",
                        help="another program to measure in the same run")
    parser.add_argument("--callgrind-runs", type=int, default=1,
                        help="callgrind runs per program (0: none)")
    args = parser.parse_args()

    programs = {OURS: os.path.join(args.build, "app", "cpfcnpj")}
    for also in args.also:
        label, _, path = also.partition("=")
        if not path:
            parser.error(f"--also {also}: LABEL=PATH expected")
        programs[label] = path
    programs["plain Qt"] = os.path.join(args.build, "bench", "plain_window")
    programs["bare window"] = os.path.join(args.build, "bench", "bare_window")
    for label, path in programs.items():
        if not os.access(path, os.X_OK):
            sys.exit(f"{label}: {path} is not an executable")
    for tool in ("Xvfb", "openbox", "dbus-run-session", "/usr/bin/time") + (
            ("valgrind",) if args.callgrind_runs else ()):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is missing")

    labels = list(programs)
    times = {label: [] for label in labels}
    cpus = {label: [] for label in labels}
    memory = {label: [] for label in labels}
    instructions = {label: [] for label in labels}
    account = CpuAccount()
    with tempfile.TemporaryDirectory() as tmp:
        xvfb, wm, dpy, env = start_display(tmp)
        try:
            for label in labels:  # one warm-up run each
                one_run(programs[label], dpy, env, account)
            for round_number in range(args.rounds):
                shift = round_number % len(labels)
                for label in labels[shift:] + labels[:shift]:
                    ms, cpu, mib = one_run(programs[label], dpy, env, account)
                    times[label].append(ms)
                    cpus[label].append(cpu)
                    memory[label].append(mib)
            for run in range(args.callgrind_runs):
                for label in labels:
                    out_dir = tempfile.mkdtemp(dir=tmp)
                    instructions[label].append(instructions_to_map(programs[label], env, out_dir))
                    for leftover in glob.glob(os.path.join(out_dir, "*")):
                        os.remove(leftover)
        finally:
            account.close()
            wm.terminate()
            wm.wait()
            xvfb.terminate()
            xvfb.wait()

    print(f"{args.rounds} rounds, Xvfb {SCREEN} + openbox, each program under dbus-run-session")
    if not account.whole():
        print("no control group to count in: CPU ms counts only the threads alive at the map")
    print(f"{'':14} {'start-up ms':>12} {'CPU ms':>7} {'peak MiB':>9} {'instructions to map':>20}")
    for label in labels:
        ins = f"{statistics.median(instructions[label]) / 1e6:17.1f} M" if instructions[label] else ""
        print(f"{label:14} {statistics.median(times[label]):12.1f} {statistics.median(cpus[label]):7.1f} "
              f"{statistics.median(memory[label]):9.1f} {ins:>20}")
    print()
    print("paired ratios: median [first quartile, third quartile]")
    pairs = [(label, peer) for label in labels if label not in PEERS for peer in PEERS]
    pairs += [(OURS, label) for label in labels if label not in PEERS and label != OURS]
    pairs.append(("plain Qt", "bare window"))
    for a, b in pairs:
        t = quartiles([x / y for x, y in zip(times[a], times[b])])
        c = quartiles([x / y for x, y in zip(cpus[a], cpus[b])])
        m = quartiles([x / y for x, y in zip(memory[a], memory[b])])
        line = (f"{a + ' / ' + b:30} start-up {t[1]:5.3f} [{t[0]:5.3f}, {t[2]:5.3f}]   "
                f"CPU {c[1]:5.3f} [{c[0]:5.3f}, {c[2]:5.3f}]   "
                f"peak memory {m[1]:5.3f} [{m[0]:5.3f}, {m[2]:5.3f}]")
        if instructions[a] and instructions[b]:
            line += (f"   instructions "
                     f"{statistics.median(instructions[a]) / statistics.median(instructions[b]):5.3f}")
        print(line)
    print()
    print("95 % confidence interval of the median of the paired ratios")
    for a, b in pairs:
        t = median_interval([x / y for x, y in zip(times[a], times[b])])
        m = median_interval([x / y for x, y in zip(memory[a], memory[b])])
        print(f"{a + ' / ' + b:30} start-up [{t[0]:5.3f}, {t[1]:5.3f}]   "
              f"peak memory [{m[0]:5.3f}, {m[1]:5.3f}]")


if __name__ == "__main__":
    main()
