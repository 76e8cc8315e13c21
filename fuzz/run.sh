#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build tree for a short while, several at once, each from its
# seeds (fuzz/corpus/<target>, and the ones made at build time from code and from the generated
# game data) and the corpus it grew before.
# Usage: fuzz/run.sh BUILD_DIR [SECONDS] [--only NAME,...] [--corpus DIR] [--jobs N] [--parallel N]
#   --only      runs just these targets (names without fuzz_, e.g. drawing,tanks_level)
#   --corpus    keeps each target's corpus in DIR/NAME (default BUILD_DIR/fuzz/work): the next run
#               starts from it, so long runs add up; it is minimised (libFuzzer -merge) afterwards
#   --jobs      N fuzzing processes per target (libFuzzer -fork), for long runs on many cores
#   --parallel  at most N targets at a time (default: the cores, at most 8); each may take up to
#               its memory limit, so this also bounds the memory of the whole run
# Fails when a target finds a crash, a hang, a leak or a sanitizer report; the input is left in
# BUILD_DIR/fuzz/artifacts.
set -uo pipefail
build=$(cd "$1" && pwd)
shift
seconds=15
if [ $# -gt 0 ] && [[ $1 != --* ]]; then
  seconds=$1
  shift
fi
only=""
work=$build/fuzz/work
jobs=1
parallel=$(( $(nproc) < 8 ? $(nproc) : 8 ))
while [ $# -gt 0 ]; do
  case $1 in
  --only) only=",$2,"; shift 2 ;;
  --corpus) mkdir -p "$2" && work=$(cd "$2" && pwd); shift 2 ;;
  --jobs) jobs=$2; shift 2 ;;
  --parallel) parallel=$2; shift 2 ;;
  *) echo "usage: fuzz/run.sh BUILD_DIR [SECONDS] [--only NAME,...] [--corpus DIR] [--jobs N] [--parallel N]" >&2; exit 2 ;;
  esac
done
src=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work" "$build/fuzz/artifacts"
"$build/bin/fuzz_seeds" "$build/fuzz/seeds" || exit 1

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$src/../scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The targets' scratch folders go in one of the run's own, removed at the end: a target that
# stops on a crash leaves its folder behind.
export TMPDIR=$build/fuzz/tmp
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"

names=()
while read -r target; do
  [ -n "$target" ] || continue
  name=${target#fuzz_}
  if [ -n "$only" ] && [[ $only != *",$name,"* ]]; then
    continue
  fi
  corpus=$work/$name
  mkdir -p "$corpus"
  seeds=()
  for d in "$src/corpus/$name" "$build/fuzz/seeds/$name"; do
    [ -d "$d" ] && seeds+=("$d")
  done
  extra=()
  if [ "$jobs" -gt 1 ]; then
    extra+=(-fork="$jobs" -ignore_crashes=0)
  fi
  case $name in
  image_file | kit_image)
    # The picture loaders' decoding budget is 3 million pixels (12 MB a copy; the decoder, the
    # conversion and the buffer may each hold one): an allocation past a few times that is a
    # file the budget let through, and is reported as such.
    extra+=(-malloc_limit_mb=128) ;;
  esac
  # No more than --parallel targets at a time.
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
    wait -n
  done
  rm -f "$work/$name.status"
  (
    "$build/bin/$target" "$corpus" "${seeds[@]}" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "${extra[@]}" \
      -max_len=4096 -print_final_stats=1 -artifact_prefix="$build/fuzz/artifacts/$name-" || exit $?
    # What the run found, minimised, is what the next run starts from.
    if [ "$seconds" -ge 60 ]; then
      mkdir -p "$corpus.merged"
      "$build/bin/$target" -merge=1 "$corpus.merged" "$corpus" >/dev/null 2>&1 &&
        rm -rf "$corpus" && mv "$corpus.merged" "$corpus"
    fi
    echo ok >"$work/$name.status"
  ) >"$work/$name.log" 2>&1 &
  names+=("$name")
done <"$build/fuzz/fuzzers.txt"
wait

rm -rf "$TMPDIR"

status=0
for i in "${!names[@]}"; do
  if [ -f "$work/${names[$i]}.status" ]; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/${names[$i]}.log" | grep -o '[0-9]*$')
    echo "fuzz ${names[$i]}: ok, ${runs:-?} runs"
  else
    echo "fuzz ${names[$i]}: FAILED"
    grep -v '^#' "$work/${names[$i]}.log" | tail -60
    status=1
  fi
done
exit $status
