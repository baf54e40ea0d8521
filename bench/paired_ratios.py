#!/usr/bin/python3
"""Paired time ratios of the benchmarks of one Google Benchmark program.

Runs PROGRAM once with --benchmark_repetitions=N and random interleaving, so
that every round runs each benchmark once, in an order of its own, and the
benchmarks of a round share the machine's state of that moment. For each
pair A/B it prints the median of the per-round ratios of A's CPU time to
B's and the 95 % confidence interval of that median (from order statistics,
as bench/startup.py gives it).

Usage: bench/paired_ratios.py PROGRAM A/B [A/B ...] [--repetitions N]
                              [--min-time SECONDS]
e.g.   bench/paired_ratios.py build/bench/checkdigits_bench \\
           BM_CpfDigitsValid/BM_PlainCpf BM_CnpjDigitsValid/BM_PlainCnpj
"""

import argparse
import collections
import json
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startup import median_interval  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("program")
    parser.add_argument("pairs", nargs="+", metavar="A/B")
    parser.add_argument("--repetitions", type=int, default=41)
    parser.add_argument("--min-time", type=float, default=0.05, help="seconds per benchmark and round")
    args = parser.parse_args()
    pairs = [tuple(pair.split("/", 1)) for pair in args.pairs]
    if any(len(pair) != 2 for pair in pairs):
        parser.error("a pair is written A/B")
    names = sorted({name for pair in pairs for name in pair})
    run = subprocess.run(
        [args.program, f"--benchmark_filter=^({'|'.join(names)})$", f"--benchmark_repetitions={args.repetitions}",
         "--benchmark_enable_random_interleaving=true", f"--benchmark_min_time={args.min_time}",
         "--benchmark_format=json", "--benchmark_report_aggregates_only=false"],
        check=True, stdout=subprocess.PIPE, text=True)
    # CPU time per item, by benchmark and round.
    times = collections.defaultdict(dict)
    for entry in json.loads(run.stdout)["benchmarks"]:
        if entry.get("run_type") != "iteration":
            continue
        times[entry["run_name"]][entry["repetition_index"]] = entry["cpu_time"]
    missing = [name for name in names if name not in times]
    if missing:
        sys.exit(f"no such benchmark: {', '.join(missing)}")
    print(f"{args.repetitions} interleaved rounds; CPU time ratios, median [95 % interval]")
    for a, b in pairs:
        rounds = sorted(times[a].keys() & times[b].keys())
        ratios = [times[a][r] / times[b][r] for r in rounds]
        low, high = median_interval(ratios)
        print(f"{a} / {b}: {statistics.median(ratios):.3f} [{low:.3f}, {high:.3f}]  "
              f"({statistics.median(times[a].values()):.2f} / {statistics.median(times[b].values()):.2f} ns)")


if __name__ == "__main__":
    main()
