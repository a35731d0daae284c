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
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/setup.sh"

failed=0
passed_total=0
failed_total=0

# run_ctest FOLDER: the folder's suite; adds its counts to the totals.
run_ctest() {
  local log
  log="$(mktemp)"
  if ! (cd "$1" && ctest --output-on-failure -j "$JOBS" --timeout 300) 2>&1 | tee "$log"; then
    failed=1
  fi
  local summary
  summary="$(grep -E '[0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1 || true)"
  if [ -n "$summary" ]; then
    local bad all
    bad="$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$summary")"
    all="$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$summary")"
    passed_total=$((passed_total + all - bad))
    failed_total=$((failed_total + bad))
  else
    failed=1
  fi
  rm -f "$log"
}

echo "== Tests (build)"
run_ctest "$BUILD"

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan)"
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
    run_ctest "$ASAN_BUILD"
else
  failed=1
fi

echo "== Fuzz targets, a short run each (build-fuzz)"
if PRELVANTO_FUZZ_BUILD="${PRELVANTO_FUZZ_BUILD:-$ROOT/build-fuzz}" "$ROOT/fuzz/run.sh" --smoke; then
  passed_total=$((passed_total + 1))
else
  failed=1
  failed_total=$((failed_total + 1))
fi

echo "== Windows libraries and suites under Wine (build-windows, build-windows-i686)"
windows_log="$(mktemp)"
if ! PRELVANTO_WINDOWS_BUILD="${PRELVANTO_WINDOWS_BUILD:-$ROOT/build-windows}" \
  PRELVANTO_WINDOWS_I686_BUILD="${PRELVANTO_WINDOWS_I686_BUILD:-$ROOT/build-windows-i686}" "$ROOT/scripts/test-windows.sh" 2>&1 | tee "$windows_log"; then
  failed=1
fi
windows_summary="$(grep -E '^windows: [0-9]+ passed, [0-9]+ failed' "$windows_log" | tail -n 1 || true)"
if [ -n "$windows_summary" ]; then
  passed_total=$((passed_total + $(sed -E 's/^windows: ([0-9]+) passed.*/\1/' <<<"$windows_summary")))
  failed_total=$((failed_total + $(sed -E 's/.* ([0-9]+) failed$/\1/' <<<"$windows_summary")))
elif ! grep -q '^windows: skipped' "$windows_log"; then
  failed=1
  failed_total=$((failed_total + 1))
fi
# Each Windows architecture's counts again, beside the totals.
grep -E '^windows (x86_64|i686): ' "$windows_log" || true
rm -f "$windows_log"

echo "all: $passed_total passed, $failed_total failed"
exit "$failed"
