#!/usr/bin/env bash
# Cross-builds the Firebird 3 client, fbclient.dll, for Windows with
# mingw-w64 from Debian's firebird3.0 source package (with libtommath from
# its own), into the cache (common.sh). Prints one line: the install tree,
# with bin/fbclient.dll and bin/firebird.msg.
#   scripts/windows-libs/fbclient.sh x86_64|i686
#
# Firebird's own Windows build uses MSVC and tools built first from the same
# sources. Here the tools run natively: btyacc (from extern/, for the
# parser's token numbers that the keyword table uses), cloop (from extern/,
# for the interfaces header) and Debian's gpre of the same version (for the
# two embedded-SQL files of the y-valve, against an empty database made with
# the embedded engine). fbclient/CMakeLists.txt then compiles the client's
# files. Firebird's sources are kept as they are but for the patches in
# fbclient/patches/, each saying on its first line why.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ARCH="${1:?architecture: x86_64 or i686}"
TRIPLE="$ARCH-w64-mingw32"
ROOT="$(cd "$PV_LIBS_DIR/../.." && pwd)"
JOBS="${PRELVANTO_JOBS:-$(nproc)}"
HERE="$PV_LIBS_DIR/fbclient"
RECIPE="$(pv_recipe_hash "${BASH_SOURCE[0]}" "$HERE/CMakeLists.txt" "$HERE"/patches/*.patch \
  "$ROOT/cmake/mingw-w64-$ARCH.cmake")"

for tool in gpre isql-fb gcc g++ patch; do
  command -v "$tool" >/dev/null || { echo "windows-libs: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
[ -d /usr/include/unicode ] || { echo "windows-libs: the ICU headers are missing (libicu-dev)" >&2; exit 1; }

# generate SOURCE OUT: the files the native tools make, into OUT.
generate() {
  local src="$1" out="$2"
  mkdir -p "$out/tools" "$out/include/gen" "$out/include/firebird" "$out/yvalve" "$out/icu" "$out/db"
  local b="$src/extern/btyacc"
  gcc -O1 -w -Wl,--no-warnings -o "$out/tools/btyacc" "$b"/{closure,error,lalr,lr0,main,mkpar,output,mstring,reader,readskel,skeleton,symtab,verbose,warshall}.c
  g++ -O1 -w -o "$out/tools/cloop" "$src"/extern/cloop/src/cloop/*.cpp
  # As Firebird's make.shared.targets makes gen/parse.h.
  sed -n '/%type .*/p' <"$src/src/dsql/parse.y" >"$out/types.y"
  sed 's/%type .*//' <"$src/src/dsql/parse.y" >"$out/y.y"
  (cd "$out" && ./tools/btyacc -l -d -S "$src/src/dsql/btyacc_fb.ske" y.y >/dev/null 2>&1)
  mv "$out/y_tab.h" "$out/include/gen/parse.h"
  rm -f "$out/y_tab.c" "$out/y.y" "$out/types.y"
  # As its Makefile.in makes the interfaces header.
  "$out/tools/cloop" "$src/src/include/firebird/FirebirdInterface.idl" c++ \
    "$out/include/firebird/IdlFbInterfaces.h" IDL_FB_INTERFACES_H Firebird I
  # The y-valve's embedded SQL, against a new database of the same engine
  # version (its system tables are all gpre reads), as make.rules runs gpre.
  (
    cd "$out/db"
    export FIREBIRD_LOCK="$out/db/lock" ISC_USER=SYSDBA
    mkdir -p "$FIREBIRD_LOCK"
    printf "create database '%s';\n" "$out/db/yachts.lnk" | isql-fb -q >/dev/null
    gpre -m -z -n "$src/src/yvalve/array.epp" "$out/yvalve/array.cpp" >/dev/null
    gpre -m -z -n "$src/src/yvalve/blob.epp" "$out/yvalve/blob.cpp" >/dev/null
  )
  rm -rf "$out/db"
  # The configuration header: Firebird's MSVC one, once mingw-w64's own
  # definitions of the target (_M_AMD64, _M_IX86) are known.
  printf '#include <_mingw.h>\n#define HAVE_CMATH\n#include "autoconfig_msvc.h"\n' >"$out/include/gen/autoconfig.h"
  # Windows headers named as MSVC finds them, whatever the case.
  local header
  for header in WinSock2.h:winsock2.h Winsock2.h:winsock2.h Windows.h:windows.h Security.h:security.h \
                Ws2tcpip.h:ws2tcpip.h Wspiapi.h:wspiapi.h; do
    printf '#include <%s>\n' "${header#*:}" >"$out/include/${header%:*}"
  done
  # ICU's headers alone (the client loads ICU at run time, if ever).
  ln -sfn /usr/include/unicode "$out/icu/unicode"
}

build_fbclient() {
  local prefix="$1" src tommath work
  src="$(pv_fetch_source firebird3.0)"
  tommath="$(pv_fetch_source libtommath)"
  local patch_file
  for patch_file in "$HERE"/patches/*.patch; do
    patch -d "$src" -p1 -s <"$patch_file"
  done
  work="$(dirname "$src")/work"
  generate "$src" "$work/generated"
  local log="$work/build.log"
  if ! { cmake -S "$HERE" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
           -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-$ARCH.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
           -DFB_SOURCE="$src" -DFB_GENERATED="$work/generated" -DTOMMATH_SOURCE="$tommath" \
           -DICU_INCLUDE="$work/generated/icu" &&
         cmake --build "$work/build" -j "$JOBS" &&
         cmake --install "$work/build"; } >"$log" 2>&1; then
    grep -m 20 -E 'error|FAILED' "$log" >&2 || tail -n 40 "$log" >&2
    echo "windows-libs: building fbclient.dll ($ARCH) failed; the whole log: $log" >&2
    return 1
  fi
  # The client's message texts: the file is the same on every little-endian
  # system, and Debian's firebird3.0-common holds it for this version.
  local messages
  messages="$(ls /usr/lib/*/firebird/3.0/firebird.msg /usr/lib/firebird/3.0/firebird.msg 2>/dev/null | head -n 1)"
  [ -n "$messages" ] || { echo "windows-libs: no firebird.msg (firebird3.0-common)" >&2; return 1; }
  cp "$messages" "$prefix/bin/firebird.msg"
  rm -rf "$(dirname "$src")" "$(dirname "$tommath")"
}

pv_locked_build "fbclient-$(pv_source_version firebird3.0)-$RECIPE" "$ARCH" build_fbclient
