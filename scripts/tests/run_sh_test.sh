#!/usr/bin/env bash
# Runs the README's ./run.sh NAME as a newcomer does, several times over: the target check
# must never fail by chance, and a program must take --frames and refuse an unknown option.
set -uo pipefail
cd "$(dirname "$0")/../.."
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
failures=0
expect() { # status, description, command...
  local want=$1 what=$2 out got; shift 2
  out=$("$@" 2>&1); got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL: $what: exit $got, expected $want"; echo "$out" | tail -n 15
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
}
for run in 1 2 3; do
  expect 0 "run $run: ./run.sh tanks --frames 2" ./run.sh tanks --frames 2
  expect 0 "run $run: ./run.sh demo --frames 2" ./run.sh demo --frames 2
done
expect 2 "./run.sh tanks --bogus" ./run.sh tanks --bogus
expect 0 "./run.sh demo --help" ./run.sh demo --help
expect 2 "./run.sh nosuchprogram" ./run.sh nosuchprogram
[ "$failures" -eq 0 ]
