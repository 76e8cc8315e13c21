"""Runs a Google Benchmark program in interleaved rounds, for the *_ratios.py scripts."""
import collections
import json
import os
import subprocess


def run_rounds(program, rounds, extra=(), min_time=None, benchmark_filter=None):
    """Runs every benchmark of program `rounds` times, interleaved at random, so each
    implementation sees the same machine. Returns (benchmarks, load line): the iteration
    records and the load average before and after."""
    cmd = [program, "--benchmark_format=json", f"--benchmark_repetitions={rounds}",
           "--benchmark_enable_random_interleaving=true"]
    if min_time is not None:
        cmd.append(f"--benchmark_min_time={min_time}")
    if benchmark_filter is not None:
        cmd.append(f"--benchmark_filter={benchmark_filter}")
    cmd += list(extra)
    before = os.getloadavg()
    result = json.loads(subprocess.run(cmd, check=True, capture_output=True, text=True).stdout)
    after = os.getloadavg()
    benchmarks = [b for b in result["benchmarks"] if b.get("run_type") == "iteration"]
    load = (f"load average (1, 5, 15 min): before {format_load(before)}, after {format_load(after)}; "
            f"{os.cpu_count()} CPUs")
    return benchmarks, load


def best_and_rounds(benchmarks, field="real_time"):
    """The best value of each benchmark, and each round's value: name -> {round: value}."""
    best = collections.defaultdict(lambda: float("inf"))
    rounds = collections.defaultdict(dict)
    for b in benchmarks:
        best[b["run_name"]] = min(best[b["run_name"]], b[field])
        rounds[b["run_name"]][b.get("repetition_index", 0)] = b[field]
    return best, rounds


def format_load(load):
    return ", ".join(f"{x:.1f}" for x in load)
