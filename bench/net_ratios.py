#!/usr/bin/env python3
"""Runs bench_net's echo benchmarks and prints vsk's throughput as a share of plain sockets'.

    bench/net_ratios.py build/<tree>/bin/bench_net [rounds] [extra benchmark flags]

Each round runs every echo benchmark once, interleaved at random with the others, so plain and
vsk see the same machine; the ratio of each round is vsk's bytes per second over plain's in
that round, and the table shows the median of the rounds (3 by default) and their spread. The
load average is printed before and after: other work on the machine moves these figures a lot.
"""
import collections
import statistics
import sys

from benchmark_rounds import run_rounds

TARGETS = {4: 0.9}  # connections -> least share of plain's throughput


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2].isdigit() else 3
    extra = [a for a in sys.argv[2:] if not a.isdigit()]
    benchmarks, load = run_rounds(sys.argv[1], rounds, extra, benchmark_filter="Echo")
    speed = collections.defaultdict(dict)  # (impl, connections) -> {round: bytes/s}
    for b in benchmarks:
        name = b["run_name"].split("/")  # BM_EchoPlain/4/real_time
        impl, connections = name[0].removeprefix("BM_Echo").lower(), int(name[1])
        speed[(impl, connections)][b.get("repetition_index", 0)] = b["bytes_per_second"]
    print(f"{load}; {rounds} rounds")
    print(f"{'connections':>11} {'plain MB/s':>11} {'vsk MB/s':>9} {'vsk/plain':>10} {'rounds':>16}  target")
    for connections in sorted({c for _, c in speed}):
        plain, vsk = speed[("plain", connections)], speed[("vsk", connections)]
        ratios = [vsk[r] / plain[r] for r in sorted(plain) if r in vsk]
        if not ratios:
            continue
        median = statistics.median(ratios)
        target = TARGETS.get(connections)
        mark = "!" if target is not None and median < target else " "
        print(f"{connections:>11} {statistics.median(plain.values()) / 1e6:>11.0f} "
              f"{statistics.median(vsk.values()) / 1e6:>9.0f} {median:>9.2f}{mark} "
              f"{min(ratios):>7.2f} .. {max(ratios):.2f}  {target if target is not None else '-'}")


if __name__ == "__main__":
    main()
