#!/usr/bin/env python3
"""Runs bench_balls once and prints how the drawing kit compares on the recorded frame.

    bench/balls_ratios.py build/<tree>/bin/bench_balls [-v] [extra benchmark flags]

-v also lists the best time of every benchmark.

Every benchmark runs three rounds, interleaved at random, and the best time of each counts, so a
busy machine disturbs the ratios less; the spread of the three rounds' own ratios is printed
beside each, and the machine's load average before and after the run. A ratio above 1 means the
kit is faster; against the floor (a copy of the frame) it is floor's time / the kit's.
"""
import sys

from benchmark_rounds import best_and_rounds, run_rounds

ROUNDS = 3
# (the other row, target ratio or None)
ROWS = [("pixman", 1.5), ("floor", round(1 / 3, 2)), ("scalar", None)]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    extra = [a for a in sys.argv[2:] if a != "-v"]
    benchmarks, load = run_rounds(sys.argv[1], ROUNDS, extra, min_time=0.2)
    best, rounds = best_and_rounds(benchmarks)
    print(load)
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


if __name__ == "__main__":
    main()
