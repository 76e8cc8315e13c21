#!/usr/bin/env bash
# Builds everything and runs every test: the release tree (with the tests that need a display
# under xvfb-run), an ASan+UBSan tree, and a ThreadSanitizer tree for the threaded tests.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh --test
JOBS=${JOBS:-$(nproc)}
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

status=0
configure() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -Wno-dev "$@" >/dev/null
}
has_tests() { # dir, label: does the tree hold tests with that label?
  local n
  n=$(ctest --test-dir "$1" -N -L "$2" 2>/dev/null | grep -c "Test *#" || true)
  [ "$n" -gt 0 ]
}
passed=0
failed=0
count() { # adds up ctest's closing line ("N% tests passed, F tests failed out of T")
  local line total fails
  line=$(grep -E "tests passed, [0-9]+ tests failed out of [0-9]+" "$1" | tail -n 1 || true)
  [ -n "$line" ] || return 0
  total=${line##* out of }
  fails=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
  passed=$((passed + total - fails))
  failed=$((failed + fails))
}
log=$(mktemp)
# xvfb-run hands its auth file's path to Xvfb unquoted: give it one without spaces, in the
# temporary folder unless that folder's own path has one.
auth_dir=${TMPDIR:-/tmp}
[[ $auth_dir == *[[:space:]]* ]] && auth_dir=/tmp
auth=$(mktemp -p "$auth_dir" vsk-xauth.XXXXXX)
trap 'rm -f "$log" "$auth"' EXIT
run_ctest() { # dir, ctest args... ; keeps going after a failure, remembers it
  ctest --test-dir "$@" --output-on-failure -j "$JOBS" --timeout 600 2>&1 | tee "$log" || status=1
  count "$log"
}

echo "== release build"
configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVSK_BUILD_TESTS=ON -DVSK_BUILD_BENCH=ON
cmake --build build/release -j "$JOBS"
echo "== release tests"
run_ctest build/release -LE display
echo "== release tests that need a display (xvfb-run)"
if has_tests build/release display; then
  # One at a time: windows on one X server take the focus from each other, and a window that
  # loses the focus has its held keys released.
  xvfb-run -a -f "$auth" -s "-screen 0 1280x1024x24" ctest --test-dir build/release -L display --output-on-failure -j 1 \
    --timeout 600 2>&1 | tee "$log" || status=1
  count "$log"
fi

DATA="$PWD/build/release/data"
echo "== ASan+UBSan build"
configure build/asan -DCMAKE_BUILD_TYPE=Debug -DVSK_SANITIZE=address -DVSK_GENERATE_ASSETS=OFF -DVSK_DATA_ROOT="$DATA"
cmake --build build/asan -j "$JOBS"
echo "== ASan+UBSan tests"
run_ctest build/asan -LE "display|slow"

echo "== ThreadSanitizer build"
configure build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVSK_SANITIZE=thread -DVSK_GENERATE_ASSETS=OFF -DVSK_DATA_ROOT="$DATA"
cmake --build build/tsan -j "$JOBS"
if has_tests build/tsan threads; then
  echo "== ThreadSanitizer tests"
  run_ctest build/tsan -L threads
fi

# Coverage-guided fuzzing of the places outside input comes in, a short while per target.
if command -v clang >/dev/null && command -v clang++ >/dev/null; then
  echo "== fuzz build (clang, libFuzzer)"
  CC=clang CXX=clang++ configure build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVSK_FUZZ=ON -DVSK_BUILD_TESTS=OFF \
    -DVSK_BUILD_BENCH=OFF -DVSK_GENERATE_ASSETS=OFF
  cmake --build build/fuzz --target fuzzers -j "$JOBS"
  echo "== fuzzing"
  # The targets run side by side, as many at a time as there are build jobs.
  fuzz/run.sh build/fuzz "${FUZZ_SECONDS:-15}" --parallel "$JOBS" || { status=1; failed=$((failed + 1)); }
fi

[ $status -eq 0 ] && echo "All test stages passed." || echo "Some test stages FAILED (see above)."
echo "Total: $passed passed, $failed failed"
exit $status
