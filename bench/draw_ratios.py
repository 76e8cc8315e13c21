#!/usr/bin/env python3
"""Runs bench_draw once and prints how many times faster vsk is than each other implementation.

    bench/draw_ratios.py build/<tree>/bin/bench_draw [-v] [extra benchmark flags]

-v also lists the best time of every benchmark.

Every benchmark runs three rounds, interleaved at random, and the best time of each counts, so
a busy machine disturbs the ratios less; the spread of the three rounds' own ratios follows the
table, and the machine's load average is printed before and after the run. A ratio above 1 means vsk is faster. The *_keyed rows draw the fast buffer of the two-class
picture SDL's colour key draws (translucent pixels made opaque): the same work as that blit.
The fast "kernel" rows draw through the span table a fast buffer draws with inside its target,
the "inside" rows through the run decoder it used before, for comparison.
"""
import sys

from benchmark_rounds import best_and_rounds, run_rounds

ALL = ("sprite32", "src256", "src1024x768", "spread32")
BIG = ("src256", "src1024x768")
SMALL = ("sprite32", "spread32")
# (op, the other implementation, {scene: target ratio}); no targets: for information only.
TARGETS = [
    ("blend", "sdl_blend", dict.fromkeys(BIG, 4.0)),
    ("blend", "pixman_over", {"sprite32": 1.4, "src256": 1.6, "spread32": 1.4}),
    # ours within 1.15 x of the least traffic a blend can make: floor's time / ours >= 1 / 1.15
    ("blend", "floor", {"sprite32": round(1 / 1.15, 2), "src1024x768": round(1 / 1.15, 2)}),
    ("blend", "sdl_blend_rle", {}), ("blend", "scalar", {}),
    ("mask", "pixman_over_a8", {"sprite32": 1.4, "src256": 1.6, "spread32": 1.4}),
    ("mask", "floor", {"sprite32": round(1 / 1.15, 2), "src1024x768": round(1 / 1.15, 2)}), ("mask", "scalar", {}),
    ("fast", "sdl_colorkey_rle", {"sprite32": 1.25, "src256": 1.1, "src1024x768": 0.95, "spread32": 1.25}),
    ("fast", "sdl_blend_rle", {}),
    ("fill_opaque", "pixman_fill", {"sprite32": 1.0, "src256": 1.0, "src1024x768": 1.1, "spread32": 1.0}),
    ("fill_opaque", "sdl_fillrect", {}),
    ("fill_blend", "pixman_over", dict.fromkeys(ALL, 1.6)), ("fill_blend", "scalar", {}),
    ("copy", "memcpy", dict.fromkeys(ALL, 0.95)), ("copy", "sdl_blit", {}),
]
SCENES = list(ALL)
ROUNDS = 3


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    extra = [a for a in sys.argv[2:] if a != "-v"]
    benchmarks, load = run_rounds(sys.argv[1], ROUNDS, extra, min_time=0.05)
    best, rounds = best_and_rounds(benchmarks)
    print(load)
    spreads = []

    print("ratio = other's time / ours; ! marks a missed target\n")
    print(f"{'op':12} {'vs':18} {'ours':12} " + " ".join(f"{s:>12}" for s in SCENES) + "   targets")
    for op, other, targets in TARGETS:
        fast_rows = ("inside", "vsk_keyed", "kernel_keyed", "inside_keyed")
        for ours in ("vsk", "kernel") + (fast_rows if op == "fast" else ()):
            cells = []
            for scene in SCENES:
                mine, theirs = best.get(f"{op}/{scene}/{ours}"), best.get(f"{op}/{scene}/{other}")
                if mine is None or theirs is None:
                    cells.append(f"{'-':>12}")
                    continue
                ratio = theirs / mine
                spreads.append((f"{op}/{scene}: {ours} vs {other}", round_ratios(rounds, f"{op}/{scene}/{ours}",
                                                                               f"{op}/{scene}/{other}")))
                missed = scene in targets and ratio < targets[scene]
                cells.append(f"{ratio:11.2f}{'!' if missed else ' '}")
            if all(c.strip() == "-" for c in cells):
                continue
            goal = " ".join(f"{targets[s]}" if s in targets else "-" for s in SCENES) if targets else ""
            print(f"{op:12} {other:18} {ours:12} " + " ".join(cells) + "   " + goal)
    print(f"\nspread of the {ROUNDS} rounds' ratios (lowest .. highest):")
    for name, rs in spreads:
        if rs and "kernel" not in name:
            print(f"  {name:52} {min(rs):6.2f} .. {max(rs):6.2f}")
    if "-v" in sys.argv:
        print()
        for name, t in sorted(best.items()):
            print(f"{name:45} {t / 1000:10.1f} us")

def round_ratios(rounds, mine, theirs):
    a, b = rounds.get(mine, {}), rounds.get(theirs, {})
    return [b[r] / a[r] for r in sorted(a) if r in b]


if __name__ == "__main__":
    main()
