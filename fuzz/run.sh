#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan) into build-fuzz/
# and runs them.
#
#   fuzz/run.sh TARGET SECONDS   fuzz one target for that long, keeping what
#                                it learns in build-fuzz/corpus/TARGET
#   fuzz/run.sh --smoke          every target for a fixed number of runs from
#                                its seed corpus (./test.sh runs this)
#   fuzz/run.sh --list           the targets
#
# Targets: list_file xlsx xls ini_file numeric_edit named_params.
# A crash, a broken promise (a line "FINDING: ..."), a leak or a hang (an
# input taking more than 10 s) stops the run and leaves the input in
# build-fuzz/findings/TARGET/. Fix the reader, then keep the input as
# tests/reliability/regressions/TARGET/<what-broke> so that the replay test
# of the normal build runs it every time.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${PRELVANTO_FUZZ_BUILD:-$ROOT/build-fuzz}"
TARGETS=(list_file xlsx xls ini_file numeric_edit named_params)

# Runs of each target in the smoke, about ten seconds of one core each.
declare -A SMOKE_RUNS=(
  [list_file]=60000 [xlsx]=20000 [xls]=30000
  [ini_file]=2500 [numeric_edit]=60000 [named_params]=20000
)

# Quiet unless it fails: clang's warnings on code that g++ builds with
# -Werror are not this script's business.
build() {
  mkdir -p "$BUILD"
  if ! cmake -S "$ROOT/fuzz" -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >"$BUILD/configure.log" 2>&1; then
    cat "$BUILD/configure.log"
    return 1
  fi
  if ! cmake --build "$BUILD" -j "$(nproc)" >"$BUILD/build.log" 2>&1; then
    cat "$BUILD/build.log"
    return 1
  fi
}

known() {
  local t
  for t in "${TARGETS[@]}"; do [ "$t" = "$1" ] && return 0; done
  echo "unknown target '$1'; the targets: ${TARGETS[*]}" >&2
  return 1
}

# fuzz TARGET WORKDIR [libFuzzer options...]: WORKDIR receives the new inputs.
fuzz() {
  local target="$1" work="$2"
  shift 2
  mkdir -p "$work" "$BUILD/findings/$target"
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1" \
    "$BUILD/fuzz_$target" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$BUILD/findings/$target/" "$@" "$work" "$ROOT/fuzz/corpus/$target"
}

case "${1:-}" in
  --list)
    printf '%s\n' "${TARGETS[@]}"
    ;;
  --smoke)
    build
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    failed=0
    total=0
    for target in "${TARGETS[@]}"; do
      runs="${SMOKE_RUNS[$target]}"
      # A fixed seed: the same runs every time.
      if fuzz "$target" "$work/$target" -runs="$runs" -seed=1 -max_total_time=60 >"$work/$target.log" 2>&1; then
        done_runs="$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$work/$target.log" | tail -n 1)"
        total=$((total + ${done_runs:-0}))
        echo "fuzz smoke: $target ${done_runs:-?} runs, no finding"
      else
        failed=1
        echo "fuzz smoke: $target FAILED"
        grep -E "FINDING|ERROR|SUMMARY|runtime error|Test unit written" "$work/$target.log" | head -n 20
      fi
    done
    echo "fuzz smoke: $total runs over ${#TARGETS[@]} targets"
    exit "$failed"
    ;;
  ""|-h|--help)
    sed -n '2,17p' "$0"
    ;;
  *)
    target="$1"
    seconds="${2:?usage: fuzz/run.sh TARGET SECONDS}"
    known "$target"
    build
    fuzz "$target" "$BUILD/corpus/$target" -max_total_time="$seconds"
    ;;
esac
