#!/usr/bin/env python3
"""Runs bench_balls once and prints how the drawing kit compares on the recorded frame.

    bench/balls_ratios.py build/<tree>/bin/bench_balls [-v] [extra benchmark flags]

-v also lists the best time of every benchmark.

Every benchmark runs three rounds, interleaved at random, and the best time of each counts, so a
busy machine disturbs the ratios less; the spread of the three rounds' own ratios is printed
beside each, and the machine's load average before and after the run. A ratio above 1 means the
kit is faster; against the floor (a copy of the frame) it is floor's time / the kit's.
"""
import collections
import json
import os
import subprocess
import sys

ROUNDS = 3
# (the other row, target ratio or None)
ROWS = [("pixman", 1.5), ("floor", round(1 / 3, 2)), ("scalar", None)]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    extra = [a for a in sys.argv[2:] if a != "-v"]
    cmd = [sys.argv[1], "--benchmark_format=json", f"--benchmark_repetitions={ROUNDS}",
           "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.2"] + extra
    before = os.getloadavg()
    result = json.loads(subprocess.run(cmd, check=True, capture_output=True, text=True).stdout)
    after = os.getloadavg()
    best = collections.defaultdict(lambda: float("inf"))
    rounds = collections.defaultdict(dict)
    for b in result["benchmarks"]:
        if b.get("run_type") == "iteration":
            best[b["run_name"]] = min(best[b["run_name"]], b["real_time"])
            rounds[b["run_name"]][b.get("repetition_index", 0)] = b["real_time"]
    print(f"load average (1, 5, 15 min): before {fmt(before)}, after {fmt(after)}; {os.cpu_count()} CPUs")
    kit = "balls_frame/kit"
    print(f"kit: {best[kit] / 1000:.3f} ms a frame\n")
    print(f"{'vs':10} {'ratio':>7}  {'rounds':>14}  target")
    for other, target in ROWS:
        name = f"balls_frame/{other}"
        if name not in best:
            continue
        ratio = best[name] / best[kit]
        rs = [rounds[name][r] / rounds[kit][r] for r in sorted(rounds[kit]) if r in rounds[name]]
        mark = "!" if target is not None and ratio < target else " "
        goal = f">= {target}" if target is not None else ""
        print(f"{other:10} {ratio:6.2f}{mark}  {min(rs):6.2f} .. {max(rs):5.2f}  {goal}")
    if "-v" in sys.argv:
        print()
        for name, t in sorted(best.items()):
            print(f"{name:40} {t / 1000:10.3f} ms")


def fmt(load):
    return ", ".join(f"{x:.1f}" for x in load)


if __name__ == "__main__":
    main()
