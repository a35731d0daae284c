#!/usr/bin/env bash
# Cross-builds the Windows library and its test programs (build-windows.sh)
# for x86-64 and for i686 (the 32-bit library a 32-bit host loads), and runs
# each architecture's programs under Wine: the database-free suites (the
# worked pricing cases among them), the Win32 front end on a virtual display
# (Xvfb, with Wine desktops of 1280x800 and 1024x768 on it, the main window
# also at 120 and 144 DPI; screenshots in BUILD/screenshots/win32-*.bmp) and the C hosts that load prelvanto.dll.
# Prints each library's export table, one line per architecture
#   windows x86_64: P passed, F failed
#   windows i686: P passed, F failed
# and, last, the totals
#   windows: P passed, F failed
# (tests counted as GoogleTest counts them, each host as one test per check).
# The database suites run through the Firebird client built for Windows
# (build-windows.sh puts fbclient.dll in BUILD/bin-server with them) against
# the suite's private server on loopback, one for both architectures.
# Without Wine or mingw-w64 for an architecture it prints one line saying
# that architecture is skipped; with neither it exits 0.
#
# Each architecture has its own build folder and its own Wine prefix in it
# (a 64-bit prefix for x86-64, a 32-bit one for i686, made once), with one
# Wine server per prefix serving every run.
#   PRELVANTO_WINDOWS_BUILD       the x86-64 build (build-windows/)
#   PRELVANTO_WINDOWS_I686_BUILD  the i686 build (build-windows-i686/)
#   PRELVANTO_WINDOWS_ARCHS       the architectures to run ("x86_64 i686")
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ARCHS="${PRELVANTO_WINDOWS_ARCHS:-x86_64 i686}"

# The first of the given programs that is there.
first_program() {
  local p
  for p in "$@"; do
    if command -v "$p" >/dev/null 2>&1; then command -v "$p"; return; fi
    if [ -x "$p" ]; then echo "$p"; return; fi
  done
}

xvfb_pid=""
servers=()
db_server=""
cleanup() {
  local s
  for s in "${servers[@]}"; do WINEPREFIX="${s%%|*}" "${s#*|}" -k >/dev/null 2>&1 || true; done
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if [ -n "$db_server" ]; then bash "$ROOT/tests/plugin/server/stop.sh" "$db_server"; fi
}
trap cleanup EXIT

# One virtual display for both architectures' windows.
display=""
start_display() {
  [ -n "$display" ] && return 0
  command -v Xvfb >/dev/null 2>&1 || return 1
  local display_file
  display_file="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  [ -s "$display_file" ] && display=":$(head -n 1 "$display_file")"
  rm -f "$display_file"
  [ -n "$display" ]
}

# The private Firebird server of the database suites
# (tests/plugin/server/start.sh), with the users the shared suites open the
# window as, each with the run's password, and the Linux build's template of
# the store databases (testdb_template prints where it is), copied for the
# run. Sets db_server and db_template; returns 1, saying why in db_skip
# where it cannot be had here, or in db_failure where making it failed.
db_template=""
db_skip=""
db_failure=""
start_db_server() {
  [ -n "$db_template" ] && return 0
  [ -n "$db_skip$db_failure" ] && return 1
  local linux_build="${PRELVANTO_BUILD:-$ROOT/build}"
  if [ ! -x "$linux_build/bin/testdb_template" ]; then
    db_skip="no Linux build with testdb_template in $linux_build"
    return 1
  fi
  db_server="${PRELVANTO_WINDOWS_BUILD:-$ROOT/build-windows}/fbserver"
  bash "$ROOT/tests/plugin/server/start.sh" "$db_server" >/dev/null
  if [ -f "$db_server/skip" ]; then
    db_skip="$(cat "$db_server/skip")"
    return 1
  fi
  local user
  for user in DEMO COMPRADOR VISITANTE GERENTE ANA BETO JOS '"A%B"' '"A%"' '"A_B"' '"%"'; do
    printf "create or alter user %s password '%s' using plugin Srp;\n" "$user" "$(cat "$db_server/password")"
  done | ISC_USER=SYSDBA ISC_PASSWORD="$(cat "$db_server/password")" \
    isql-fb -q "127.0.0.1/$(cat "$db_server/port"):security.db" >/dev/null
  local template
  template="$("$linux_build/bin/testdb_template")" || { db_failure="the store databases' template was not made"; return 1; }
  # A copy of the run's own, taken under the template's shared lock: a Linux
  # suite that makes the template anew meanwhile (the day or the schema
  # changed) takes it exclusively, and the Windows programs cannot lock it.
  flock -s "$(dirname "$template")/lock" cp -r "$template" "$db_server/template" ||
    { db_failure="the store databases' template could not be copied"; return 1; }
  db_template="$db_server/template"
}

# read_back FOLDER: what the Windows client wrote (the read-back test's
# copies of a store database after a save, a batch run and its undo), read
# with isql-fb through the server: each line of FOLDER/readback.txt is
# "file|query|value", one check each.
read_back() {
  local folder="$1" file query want got ok=0 bad=0
  if [ ! -s "$folder/readback.txt" ]; then
    echo "windows $ARCH isql read-back: 0 passed, 1 failed (the read-back test left nothing to read)"
    arch_failed=$((arch_failed + 1))
    return 0
  fi
  while IFS='|' read -r file query want; do
    got="$(printf 'set heading off;\n%s\n' "$query" | ISC_USER=SYSDBA ISC_PASSWORD="$(cat "$db_server/password")" \
      isql-fb -q "127.0.0.1/$(cat "$db_server/port"):$folder/$file" 2>&1 | awk 'NF { print $1; exit }')"
    if awk -v a="$got" -v b="$want" 'BEGIN { exit !(a != "" && a - b < 1e-6 && b - a < 1e-6) }'; then
      ok=$((ok + 1))
    else
      echo "  $file: $query gave \"$got\", the Windows client read $want"
      bad=$((bad + 1))
    fi
  done <"$folder/readback.txt"
  echo "windows $ARCH isql read-back: $ok passed, $bad failed"
  arch_passed=$((arch_passed + ok))
  arch_failed=$((arch_failed + bad))
}

# run_server_suites: the architecture's database suites. The files they make
# are read and written by the server, another user: they are made for
# everyone. Wine's server makes them, so it runs anew with that mask.
run_server_suites() {
  if [ ! -f "$BUILD/bin-server/fbclient.dll" ]; then
    echo "windows $ARCH database suites: skipped (no fbclient.dll in $BUILD/bin-server)"
    return 0
  fi
  if ! start_db_server; then
    if [ -n "$db_failure" ]; then
      echo "windows $ARCH database suites: 0 passed, 1 failed ($db_failure)"
      arch_failed=$((arch_failed + 1))
    else
      echo "windows $ARCH database suites: skipped ($db_skip)"
    fi
    return 0
  fi
  local mask
  mask="$(umask)"
  "$WINESERVER" -k >/dev/null 2>&1 || true
  "$WINESERVER" -w >/dev/null 2>&1 || true
  umask 000
  "$WINESERVER" -p
  local readback="$db_server/readback-$ARCH"
  rm -rf "$readback"
  mkdir -p "$readback"
  export PRELVANTO_TEST_FB_DIR="$db_server" PRELVANTO_TEST_TEMPLATE="$db_template" PRELVANTO_TEST_READBACK="$readback"
  SUITE_BIN=bin-server SUITE_PREFIX=winserver_ run_suite client "*" "$WINE"
  read_back "$readback"
  # Windows keeps no empty environment variable: the case of an empty
  # PRELVANTO_DB_SERVER exists on Linux only; and a server lets no one in
  # without a user name, as the embedded engine does.
  SUITE_BIN=bin-server SUITE_PREFIX=winserver_ run_suite stores \
    "-LerConfiguracao.EmptyServerLeavesThePathAsItStands:*RightsMatching*EmptyUserNamesNobody*" "$WINE"
  local suite
  for suite in persist plugin; do
    SUITE_BIN=bin-server SUITE_PREFIX=winserver_ run_suite "$suite" "*" "$WINE"
  done
  # Reaching a store's file through a link beside it, and the undo file's
  # POSIX mode, are Linux matters: here the databases are named on a server
  # and a file's rights are its folder's.
  SUITE_BIN=bin-server SUITE_PREFIX=winserver_ run_suite workspace "-Load.MainStorePathWithCapitalsStillReturnsTheConnection" "$WINE"
  SUITE_BIN=bin-server SUITE_PREFIX=winserver_ run_suite batch "-UndoTest.TheUndoFileIsReadableByItsOwnerOnlyAndNoTemporaryFileStays" "$WINE"
  unset PRELVANTO_TEST_FB_DIR PRELVANTO_TEST_TEMPLATE PRELVANTO_TEST_READBACK
  "$WINESERVER" -k >/dev/null 2>&1 || true
  "$WINESERVER" -w >/dev/null 2>&1 || true
  umask "$mask"
  "$WINESERVER" -p
}

# set_dpi DPI: the screen resolution Wine gives the prefix's programs
# (WINEPREFIX, WINE) from now on.
set_dpi() {
  local key
  for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
    "$WINE" reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  done
}

# run_installer: the architecture's installer (BUILD/prelvanto-setup-*.exe),
# silently under Wine, twice: into a folder that holds the user's
# "dbconfig.ini" and log, and into an empty one, which gets the template.
# Each time the test host loads the installed library, then the silent
# uninstaller takes away what was installed and leaves the configuration and
# the log. One check per fact.
run_installer() {
  local setup
  setup="$(ls "$BUILD"/prelvanto-setup-*.exe 2>/dev/null | head -n 1)"
  if [ -z "$setup" ]; then
    echo "windows $ARCH installer: skipped (no installer in $BUILD: NSIS is not installed)"
    return 0
  fi
  local ok=0 bad=0
  check() {
    if eval "$2"; then ok=$((ok + 1)); else bad=$((bad + 1)); echo "  installer: $1: no"; fi
  }
  local case folder windows_folder kept log
  for case in "the user's configuration" "an empty folder"; do
    folder="$WINEPREFIX/drive_c/Program Files/Prelvanto Instalado"
    windows_folder='C:\Program Files\Prelvanto Instalado'
    rm -rf "$folder"
    kept="$(mktemp)"
    if [ "$case" = "the user's configuration" ]; then
      mkdir -p "$folder"
      printf '[DB]\r\nBRAVON=servidor:d:\\loja\\voq.fdb\r\n' >"$folder/dbconfig.ini"
      printf 'erro de ontem\r\n' >"$folder/VOQError.log"
    fi
    local started
    started="$(date +%s%N)"
    # Wine quotes an argument with blanks and NSIS takes /D= only unquoted:
    # the command goes through a batch file, as a deployment script runs it.
    printf '"Z:%s" /S /D=%s\r\n' "${setup//\//\\}" "$windows_folder" >"$WINEPREFIX/drive_c/instalar.bat"
    check "$case: silent install" '"$WINE" cmd /c "C:\\instalar.bat" >/dev/null 2>&1'
    echo "  installer ($case): installed in $((($(date +%s%N) - started) / 1000000)) ms"
    for f in prelvanto.dll fbclient.dll firebird.msg desinstalar.exe; do
      check "$case: $f installed" '[ -f "$folder/$f" ]'
    done
    if [ "$case" = "the user's configuration" ]; then
      check "$case: dbconfig.ini kept" 'grep -q "d:\\\\loja" "$folder/dbconfig.ini"'
    else
      check "$case: dbconfig.ini template" 'cmp -s "$folder/dbconfig.ini" "$ROOT/installer/dbconfig.ini"'
      printf 'erro de hoje\r\n' >"$folder/VOQError.log"
    fi
    cp "$folder/dbconfig.ini" "$kept"
    log="$(mktemp)"
    (cd "$BUILD/bin" && "$WINE" plugin_host.exe "$windows_folder\\prelvanto.dll") >"$log" 2>&1 || true
    check "$case: the host loads the installed library" 'grep -q "^plugin_host: [0-9]* checks, 0 failed" "$log"'
    rm -f "$log"
    check "$case: silent uninstall" '"$WINE" "$folder/desinstalar.exe" /S >/dev/null 2>&1'
    # The uninstaller runs on from a copy of itself: its files go a moment later.
    for _ in $(seq 100); do [ -e "$folder/desinstalar.exe" ] || [ -e "$folder/prelvanto.dll" ] || break; sleep 0.1; done
    for f in prelvanto.dll fbclient.dll firebird.msg desinstalar.exe; do
      check "$case: $f uninstalled" '[ ! -e "$folder/$f" ]'
    done
    check "$case: dbconfig.ini left as it was" 'cmp -s "$folder/dbconfig.ini" "$kept"'
    check "$case: the log left" '[ -s "$folder/VOQError.log" ]'
    rm -f "$kept" "$WINEPREFIX/drive_c/instalar.bat"
    rm -rf "$folder"
  done
  echo "windows $ARCH installer $(basename "$setup") ($(du -k "$setup" | cut -f1) KiB): $ok passed, $bad failed"
  arch_passed=$((arch_passed + ok))
  arch_failed=$((arch_failed + bad))
}

passed=0
failed=0
ran_any=0

# run_suite NAME FILTER [LAUNCHER...]: one GoogleTest program, its counts
# added to the architecture's (a skipped test is neither; a program that fails
# without a failed test counts as one failure).
run_suite() {
  local suite="$1" filter="$2"
  shift 2
  local log status=0 ran ok skipped bad
  log="$(mktemp)"
  (cd "$BUILD/${SUITE_BIN:-bin}" && "$@" "${SUITE_PREFIX:-win_}$suite.exe" --gtest_brief=1 "--gtest_filter=$filter") \
    >"$log" 2>&1 || status=$?
  ran="$(sed -nE 's/^\[==========\] ([0-9]+) tests? from .* ran\..*/\1/p' "$log" | tail -n 1)"
  ok="$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' "$log" | tail -n 1)"
  skipped="$(sed -nE 's/^\[  SKIPPED \] ([0-9]+) tests?[.,].*/\1/p' "$log" | tail -n 1)"
  ran="${ran:-0}"
  ok="${ok:-0}"
  skipped="${skipped:-0}"
  bad=$((ran - ok - skipped))
  if [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then bad=1; fi
  if [ "$bad" -ne 0 ]; then cat "$log"; fi
  echo "windows $ARCH ${SUITE_LABEL:-$suite}: $ok passed, $bad failed"
  arch_passed=$((arch_passed + ok))
  arch_failed=$((arch_failed + bad))
  rm -f "$log"
}

# run_host NAME COMMAND...: a C host, run in the build's bin folder (or
# HOST_DIR), that prints "NAME: C checks, F failed"; its checks added to the
# architecture's.
run_host() {
  local program="$1"
  shift
  local log status=0 checks bad
  log="$(mktemp)"
  (cd "${HOST_DIR:-$BUILD/bin}" && "$@") >"$log" 2>&1 || status=$?
  sed "s/^/  /" "$log"
  checks="$(sed -nE "s/^${program}: ([0-9]+) checks, ([0-9]+) failed.*/\1/p" "$log")"
  bad="$(sed -nE "s/^${program}: ([0-9]+) checks, ([0-9]+) failed.*/\2/p" "$log")"
  if [ -z "$checks" ]; then checks=1; bad=1; fi
  if [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then bad=1; fi
  echo "windows $ARCH ${HOST_LABEL:-$program}: $((checks - bad)) passed, $bad failed"
  arch_passed=$((arch_passed + checks - bad))
  arch_failed=$((arch_failed + bad))
  rm -f "$log"
}

for ARCH in $ARCHS; do
  case "$ARCH" in
    x86_64)
      BUILD="${PRELVANTO_WINDOWS_BUILD:-$ROOT/build-windows}"
      WINE="$(first_program wine64 /usr/lib/wine/wine64)"
      WINESERVER="$(first_program wineserver64 /usr/lib/wine/wineserver64 wineserver)"
      export WINEARCH=win64
      ;;
    i686)
      BUILD="${PRELVANTO_WINDOWS_I686_BUILD:-$ROOT/build-windows-i686}"
      # Debian's wine32 (the i386 package) has no wine on the PATH without
      # the wine wrapper package: its loader lives in /usr/lib/wine.
      WINE="$(first_program /usr/lib/wine/wine wine)"
      WINESERVER="$(first_program /usr/lib/wine/wineserver32 wineserver32 /usr/lib/wine/wineserver64 wineserver)"
      export WINEARCH=win32
      ;;
    *) echo "windows: unknown architecture $ARCH (x86_64 or i686)" >&2; exit 2 ;;
  esac
  if [ -z "$WINE" ] || [ -z "$WINESERVER" ] || ! command -v "$ARCH-w64-mingw32-g++-posix" >/dev/null 2>&1; then
    echo "windows $ARCH: skipped (Wine for $ARCH or $ARCH-w64-mingw32-g++-posix is not installed)"
    continue
  fi
  ran_any=1
  arch_passed=0
  arch_failed=0

  if ! PRELVANTO_WINDOWS_BUILD="$BUILD" "$ROOT/scripts/build-windows.sh" "$ARCH"; then
    echo "windows $ARCH: 0 passed, 1 failed (the build failed)"
    failed=$((failed + 1))
    continue
  fi

  export WINEPREFIX="$BUILD/wine" WINEDEBUG=-all
  # No Mono or Gecko installers (nothing here needs them), no display.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  unset DISPLAY WAYLAND_DISPLAY
  # The server runs in the prefix's folder, which a first run has not made yet.
  mkdir -p "$WINEPREFIX"
  "$WINESERVER" -p
  servers+=("$WINEPREFIX|$WINESERVER")
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$WINE" wineboot -i >/dev/null 2>&1 || true
  fi
  set_dpi 96

  echo "prelvanto.dll ($ARCH) exports:"
  "$ARCH-w64-mingw32-objdump" -p "$BUILD/bin/prelvanto.dll" |
    sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed '/^$/d'

  for suite in platform ui dataset sheet pricing files db; do
    run_suite "$suite" "*" "$WINE"
  done

  # The Win32 front end's windows on the virtual display. The programs run
  # inside a Wine desktop window (explorer /desktop): the system's windows
  # are then Wine's own, of a fixed screen size, and Wine does not wait for
  # a window manager that Xvfb has not.
  if start_display; then
    mkdir -p "$BUILD/screenshots"
    DISPLAY="$display" run_suite winview "*" "$WINE" explorer /desktop=prelvanto,1280x800
    # The main window again on a smaller screen, where it scrolls, and the
    # dialog designed wider than that screen, which shrinks to it.
    DISPLAY="$display" SUITE_LABEL="winview 1024x768" run_suite winview "Win32MainWindow.*:Win32DialogLayout.*" \
      "$WINE" explorer /desktop=prelvanto,1024x768
    # And at 120 and 144 DPI (125 % and 150 %), as a DPI-aware host sees
    # the screen: the resolution set in the prefix, then 96 again.
    for dpi in 120 144; do
      set_dpi "$dpi"
      DISPLAY="$display" SUITE_LABEL="winview 1280x800 at $dpi DPI" run_suite winview \
        "Win32MainWindow.*:Win32DialogLayout.*" \
        "$WINE" explorer /desktop=prelvanto,1280x800
    done
    set_dpi 96
    echo "windows $ARCH winview: screenshots in $BUILD/screenshots (win32-main-window-1280x800.bmp ...)"
    # CallProc from a host with a window and a message loop, in a folder
    # of its own without fbclient.dll, then beside one that is no library.
    for client in missing unusable; do
      host_dir="$BUILD/callproc-$client-client"
      rm -rf "$host_dir"
      mkdir -p "$host_dir"
      cp "$BUILD/bin/callproc_host.exe" "$BUILD/bin/prelvanto.dll" "$host_dir/"
      [ "$client" = unusable ] && printf 'not a library\r\n' >"$host_dir/fbclient.dll"
      DISPLAY="$display" HOST_DIR="$host_dir" HOST_LABEL="callproc_host, client $client" run_host callproc_host "$WINE" explorer /desktop=prelvanto,1280x800 \
        "$host_dir/callproc_host.exe" prelvanto.dll
    done
  elif command -v Xvfb >/dev/null 2>&1; then
    echo "windows $ARCH winview: 0 passed, 1 failed (Xvfb did not start)"
    arch_failed=$((arch_failed + 1))
  else
    echo "windows $ARCH winview: skipped (Xvfb is not installed)"
  fi

  run_host plugin_host "$WINE" plugin_host.exe prelvanto.dll
  run_installer
  run_server_suites

  echo "windows $ARCH: $arch_passed passed, $arch_failed failed"
  passed=$((passed + arch_passed))
  failed=$((failed + arch_failed))
done

if [ "$ran_any" -eq 0 ] && [ "$failed" -eq 0 ]; then
  echo "windows: skipped (wine64 or mingw-w64 is not installed)"
  exit 0
fi
echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
