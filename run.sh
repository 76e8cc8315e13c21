#!/usr/bin/env bash
# ./run.sh NAME [ARGS...]: builds NAME with its data and starts it in its data directory.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
declare -A TARGET=( [tanks]=tanks [balls]=balls [defense]=defense [arcade]=arcade [game]=game [demo]=vsk-demo )
declare -A ABOUT=(
  [tanks]="Ironveld: turn-based tank battle"
  [balls]="Orvanel: ball physics toy with particles"
  [defense]="strategy: an AI defends algae"
  [arcade]="Zorbit: steer a fish with the arrows"
  [game]="Tarkelm: small real-time strategy"
  [demo]="the Vessik library's demo host"
)
usage() {
  echo "usage: ./run.sh NAME [options]"
  echo "programs:"
  for n in tanks balls defense arcade game demo; do printf '  %-8s %s\n' "$n" "${ABOUT[$n]}"; done
  echo "options (every program): --frames N --seed N --screenshot FILE.png --script FILE --data DIR"
}
[ $# -ge 1 ] || { usage; exit 0; }
NAME=$1; shift
[ -n "${TARGET[$NAME]:-}" ] || { echo "unknown program '$NAME'"; usage; exit 2; }
scripts/deps.sh
BUILD=$ROOT/build/release
# The tests and benchmarks join the tree only where ./test.sh has installed their libraries.
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed" && echo ON || echo OFF; }
cmake -S . -B "$BUILD" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVSK_BUILD_TESTS="$(installed libgtest-dev)" -DVSK_BUILD_BENCH="$(installed libbenchmark-dev)" >/dev/null
# The target list is read whole before it is searched: under pipefail a reader that stops
# early (grep -q) would kill the build tool with SIGPIPE and fail the check.
TARGETS=$(cmake --build "$BUILD" --target help)
has_target() { grep -q "^$1:" <<<"$TARGETS"; }
if ! has_target "${TARGET[$NAME]}"; then
  echo "$NAME (${ABOUT[$NAME]}) is not built yet: this checkout does not contain it."
  exit 1
fi
cmake --build "$BUILD" --target "${TARGET[$NAME]}" -j "$(nproc)"
if has_target "assets-$NAME"; then cmake --build "$BUILD" --target "assets-$NAME"; fi
DATA=$BUILD/data/$NAME
mkdir -p "$DATA"
cd "$DATA"
exec "$BUILD/bin/${TARGET[$NAME]}" "$@"
