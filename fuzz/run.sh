#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build tree for a short while, all at once, each from its
# seeds (fuzz/corpus/<target> and the generated ones) and the corpus it grew before.
# Usage: fuzz/run.sh BUILD_DIR [SECONDS]. Fails when a target finds a crash, a hang, a leak or
# a sanitizer report; the input is left in BUILD_DIR/fuzz/artifacts.
set -uo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-15}
src=$(cd "$(dirname "$0")" && pwd)
work=$build/fuzz/work
mkdir -p "$work" "$build/fuzz/artifacts"
"$build/bin/fuzz_seeds" "$build/fuzz/seeds" || exit 1

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$src/../scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

pids=()
names=()
while read -r target; do
  [ -n "$target" ] || continue
  name=${target#fuzz_}
  corpus=$work/$name
  mkdir -p "$corpus"
  seeds=()
  for d in "$src/corpus/$name" "$build/fuzz/seeds/$name"; do
    [ -d "$d" ] && seeds+=("$d")
  done
  extra=()
  asan=$ASAN_OPTIONS
  if [ "$name" = image_file ]; then
    # A few bytes of a picture file may ask for gigabytes of pixels. Allocations past 256 MB
    # fail as they would on a machine without the memory (the loaders must cope with that),
    # rather than counting as the fuzzer's out-of-memory.
    asan="$asan:max_allocation_size_mb=256"
    extra+=(-malloc_limit_mb=1048576)
  fi
  ASAN_OPTIONS=$asan "$build/bin/$target" "$corpus" "${seeds[@]}" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "${extra[@]}" \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$build/fuzz/artifacts/$name-" \
    >"$work/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done <"$build/fuzz/fuzzers.txt"

status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/${names[$i]}.log" | grep -o '[0-9]*$')
    echo "fuzz ${names[$i]}: ok, ${runs:-?} runs"
  else
    echo "fuzz ${names[$i]}: FAILED"
    grep -v '^#' "$work/${names[$i]}.log" | tail -60
    status=1
  fi
done
exit $status
