#!/usr/bin/env bash
# Cross-builds the Windows library and its test programs (build-windows.sh)
# and runs them under Wine: the database-free suites, the Win32 front end on
# a virtual display (Xvfb, with Wine desktops of 1280x800 and 1024x768 on
# it; screenshots in build-windows/screenshots/win32-*.bmp) and the C
# host that loads prelvanto.dll. Prints the library's export table and, last,
# one line
#   windows: P passed, F failed
# (tests counted as GoogleTest counts them, the host as one test per check).
# Without Wine or mingw-w64 it prints one line saying the step is skipped
# and exits 0. The Wine prefix lives in the build folder and one Wine server
# serves every run.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${PRELVANTO_WINDOWS_BUILD:-$ROOT/build-windows}"

WINE="$(command -v wine64 || true)"
[ -z "$WINE" ] && [ -x /usr/lib/wine/wine64 ] && WINE=/usr/lib/wine/wine64
WINESERVER="$(command -v wineserver64 || command -v wineserver || true)"
[ -z "$WINESERVER" ] && [ -x /usr/lib/wine/wineserver64 ] && WINESERVER=/usr/lib/wine/wineserver64
if [ -z "$WINE" ] || [ -z "$WINESERVER" ] || ! command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
  echo "windows: skipped (wine64 or mingw-w64 is not installed)"
  exit 0
fi

PRELVANTO_WINDOWS_BUILD="$BUILD" "$ROOT/scripts/build-windows.sh" x86_64

export WINEPREFIX="$BUILD/wine" WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko installers (nothing here needs them), no display.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# The server runs in the prefix's folder, which a first run has not made yet.
mkdir -p "$WINEPREFIX"
"$WINESERVER" -p
trap '"$WINESERVER" -k >/dev/null 2>&1 || true' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$WINE" wineboot -i >/dev/null 2>&1 || true
fi

echo "prelvanto.dll exports:"
x86_64-w64-mingw32-objdump -p "$BUILD/bin/prelvanto.dll" |
  sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed '/^$/d'

passed=0
failed=0

# run_suite NAME FILTER [LAUNCHER...]: one GoogleTest program, its counts
# added to the totals (a program that fails without a failed test counts
# as one failure).
run_suite() {
  local suite="$1" filter="$2"
  shift 2
  local log status=0 ran ok bad
  log="$(mktemp)"
  (cd "$BUILD/bin" && "$@" "win_$suite.exe" --gtest_brief=1 "--gtest_filter=$filter") >"$log" 2>&1 || status=$?
  ran="$(sed -nE 's/^\[==========\] ([0-9]+) tests? from .* ran\..*/\1/p' "$log" | tail -n 1)"
  ok="$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' "$log" | tail -n 1)"
  ran="${ran:-0}"
  ok="${ok:-0}"
  bad=$((ran - ok))
  if [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then bad=1; fi
  if [ "$bad" -ne 0 ]; then cat "$log"; fi
  echo "windows ${SUITE_LABEL:-$suite}: $ok passed, $bad failed"
  passed=$((passed + ok))
  failed=$((failed + bad))
  rm -f "$log"
}

for suite in platform ui dataset sheet pricing db; do
  run_suite "$suite" "*" "$WINE"
done

# The Win32 front end's windows on a virtual display of their own. The
# programs run inside a Wine desktop window (explorer /desktop): the
# system's windows are then Wine's own, of a fixed screen size, and Wine
# does not wait for a window manager that Xvfb has not.
if command -v Xvfb >/dev/null 2>&1; then
  display_file="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap '"$WINESERVER" -k >/dev/null 2>&1 || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  if [ -s "$display_file" ]; then
    mkdir -p "$BUILD/screenshots"
    display=":$(head -n 1 "$display_file")"
    DISPLAY="$display" run_suite winview "*" "$WINE" explorer /desktop=prelvanto,1280x800
    # The main window again on a smaller screen, where it scrolls.
    DISPLAY="$display" SUITE_LABEL="winview 1024x768" run_suite winview "Win32MainWindow.*" \
      "$WINE" explorer /desktop=prelvanto,1024x768
    echo "windows winview: screenshots in $BUILD/screenshots (win32-main-window-1280x800.bmp ...)"
  else
    echo "windows winview: 0 passed, 1 failed (Xvfb did not start)"
    failed=$((failed + 1))
  fi
  kill "$xvfb_pid" 2>/dev/null || true
  rm -f "$display_file"
else
  echo "windows winview: skipped (Xvfb is not installed)"
fi

log="$(mktemp)"
status=0
(cd "$BUILD/bin" && "$WINE" plugin_host.exe prelvanto.dll) >"$log" 2>&1 || status=$?
cat "$log"
checks="$(sed -nE 's/^plugin_host: ([0-9]+) checks, ([0-9]+) failed.*/\1/p' "$log")"
bad="$(sed -nE 's/^plugin_host: ([0-9]+) checks, ([0-9]+) failed.*/\2/p' "$log")"
if [ -z "$checks" ]; then checks=1; bad=1; fi
if [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then bad=1; fi
passed=$((passed + checks - bad))
failed=$((failed + bad))
rm -f "$log"

echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
