#!/usr/bin/env bash
# Builds everything and runs every test, in four steps:
#   1. the normal build (build/) and its whole suite;
#   2. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
#      (build-asan/; PRELVANTO_ASAN_BUILD overrides), where any error or leak of
#      this project's code fails its test;
#   3. a short run of every fuzz target from its seed corpus (build-fuzz/, clang
#      and libFuzzer; fuzz/run.sh);
#   4. the Windows library and the database-free suites cross-built with
#      mingw-w64 for x86-64 and i686 and run under Wine (build-windows/ and
#      build-windows-i686/; scripts/test-windows.sh), each architecture's
#      counts on a line of its own, skipped with one line when Wine is not
#      installed.
# Each step runs even when an earlier one failed; the script fails if any did.
# The last lines are a table of the steps: each one's counts and time (the
# normal step's time includes the set-up and the build).
set -euo pipefail
started=$SECONDS
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/setup.sh"

failed=0
passed_total=0
failed_total=0
table=()

# record_step NAME PASSED FAILED SECONDS [NOTE]: one row of the closing table,
# its counts added to the totals.
record_step() {
  local state="ok"
  [ "$3" -ne 0 ] && state="FAILED"
  [ -n "${5:-}" ] && state="$5"
  table+=("$(printf '%-22s %7s %7s %6ss  %s' "$1" "$2" "$3" "$4" "$state")")
  passed_total=$((passed_total + $2))
  failed_total=$((failed_total + $3))
  if [ "$3" -ne 0 ]; then failed=1; fi
}

# run_ctest NAME FOLDER SINCE: the folder's suite, recorded as the step NAME
# timed from SINCE.
run_ctest() {
  local name="$1" folder="$2" since="$3" log status=0
  log="$(mktemp)"
  (cd "$folder" && ctest --output-on-failure -j "$JOBS" --timeout 300) 2>&1 | tee "$log" || status=$?
  local summary bad=1 all=0
  summary="$(grep -E '[0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1 || true)"
  if [ -n "$summary" ]; then
    bad="$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$summary")"
    all="$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$summary")"
  fi
  if [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then bad=1; fi
  record_step "$name" $((all - bad)) "$bad" $((SECONDS - since))
  rm -f "$log"
}

echo "== Tests (build)"
run_ctest "normal" "$BUILD" "$started"

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan)"
step_start=$SECONDS
# Debug (-O0): about twice as fast to compile as an optimised sanitizer build,
# which matters more here than the tests' speed. No benchmarks.
ASAN_BUILD="${PRELVANTO_ASAN_BUILD:-$ROOT/build-asan}"
cmake -S "$ROOT" -B "$ASAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPRELVANTO_SANITIZE=ON -DPRELVANTO_BENCH=OFF >/dev/null
if cmake --build "$ASAN_BUILD" -j "$JOBS"; then
  # Leaks of libraries outside the project are listed in lsan.supp, and only
  # those. intercept_tls_get_addr=0: gcc 12's leak checker records a bogus
  # dynamic-TLS range for a library the Firebird engine loads and crashes
  # scanning it ("Tracer caught signal 11"); without the interception it
  # scans static TLS only, which can only report more leaks, never fewer.
  ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:intercept_tls_get_addr=0" \
    LSAN_OPTIONS="suppressions=$ROOT/tests/reliability/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    run_ctest "sanitizers" "$ASAN_BUILD" "$step_start"
else
  record_step "sanitizers" 0 1 $((SECONDS - step_start)) "FAILED (build)"
fi

echo "== Fuzz targets, a short run each (build-fuzz)"
step_start=$SECONDS
fuzz_log="$(mktemp)"
fuzz_status=0
PRELVANTO_FUZZ_BUILD="${PRELVANTO_FUZZ_BUILD:-$ROOT/build-fuzz}" "$ROOT/fuzz/run.sh" --smoke 2>&1 | tee "$fuzz_log" ||
  fuzz_status=$?
fuzz_ok="$(grep -cE '^fuzz smoke: .* no finding$' "$fuzz_log" || true)"
fuzz_bad="$(grep -cE '^fuzz smoke: .* FAILED$' "$fuzz_log" || true)"
if [ "$fuzz_status" -ne 0 ] && [ "$fuzz_bad" -eq 0 ]; then fuzz_bad=1; fi
record_step "fuzz (targets)" "$fuzz_ok" "$fuzz_bad" $((SECONDS - step_start))
rm -f "$fuzz_log"

# One architecture's Windows step: its library and suites under Wine.
run_windows() {
  local arch="$1" label="$2" log status=0
  step_start=$SECONDS
  log="$(mktemp)"
  PRELVANTO_WINDOWS_ARCHS="$arch" \
    PRELVANTO_WINDOWS_BUILD="${PRELVANTO_WINDOWS_BUILD:-$ROOT/build-windows}" \
    PRELVANTO_WINDOWS_I686_BUILD="${PRELVANTO_WINDOWS_I686_BUILD:-$ROOT/build-windows-i686}" \
    "$ROOT/scripts/test-windows.sh" 2>&1 | tee "$log" || status=$?
  local line ok=0 bad=0
  line="$(grep -E "^windows $arch: [0-9]+ passed, [0-9]+ failed" "$log" | tail -n 1 || true)"
  if [ -n "$line" ]; then
    ok="$(sed -E 's/.*: ([0-9]+) passed.*/\1/' <<<"$line")"
    bad="$(sed -E 's/.* ([0-9]+) failed$/\1/' <<<"$line")"
    if [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then bad=1; fi
    record_step "$label" "$ok" "$bad" $((SECONDS - step_start))
  elif grep -qE '^windows( '"$arch"')?: skipped' "$log" && [ "$status" -eq 0 ]; then
    record_step "$label" 0 0 $((SECONDS - step_start)) "skipped"
  else
    record_step "$label" 0 1 $((SECONDS - step_start))
  fi
  rm -f "$log"
}

echo "== Windows x86-64 library and suites under Wine (build-windows)"
run_windows x86_64 "Windows x86-64"
echo "== Windows i686 library and suites under Wine (build-windows-i686)"
run_windows i686 "Windows i686"

echo
printf '%-22s %7s %7s %7s  %s\n' "step" "passed" "failed" "time" "state"
printf '%s\n' "${table[@]}"
printf '%-22s %7s %7s %6ss\n' "all" "$passed_total" "$failed_total" $((SECONDS - started))
echo "all: $passed_total passed, $failed_total failed"
exit "$failed"
