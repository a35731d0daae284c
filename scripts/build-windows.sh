#!/usr/bin/env bash
# Cross-builds the Windows plug-in library prelvanto.dll and the test
# programs run under Wine, with Debian's mingw-w64, into build-windows/
# (PRELVANTO_WINDOWS_BUILD to change it).
#   scripts/build-windows.sh            x86-64
#   scripts/build-windows.sh i686       32-bit
# The packages come from scripts/setup.sh (g++-mingw-w64-*-posix, googletest,
# libz-mingw-w64-dev, wine64). libzip and pugixml are cross-built from
# Debian's source packages into a cache outside the checkout, once per
# machine (scripts/windows-libs/).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ARCH="${1:-x86_64}"
case "$ARCH" in
  x86_64) DEFAULT_BUILD="$ROOT/build-windows" ;;
  i686) DEFAULT_BUILD="$ROOT/build-windows-i686" ;;
  *) echo "build-windows: unknown architecture $ARCH (x86_64 or i686)" >&2; exit 2 ;;
esac
BUILD="${PRELVANTO_WINDOWS_BUILD:-$DEFAULT_BUILD}"
JOBS="${PRELVANTO_JOBS:-$(nproc)}"
if ! command -v "$ARCH-w64-mingw32-g++-posix" >/dev/null 2>&1; then
  echo "build-windows: $ARCH-w64-mingw32-g++-posix is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi
SHEET_LIBS="$("$ROOT/scripts/windows-libs/sheet-libs.sh" "$ARCH")"
FBCLIENT="$("$ROOT/scripts/windows-libs/fbclient.sh" "$ARCH")"
CMAKE_ARGS=(${PRELVANTO_WINDOWS_CMAKE_ARGS:-} "-DPRELVANTO_SHEET_LIBS=$SHEET_LIBS" "-DPRELVANTO_FBCLIENT=$FBCLIENT")
if [ -n "${PRELVANTO_CCACHE:-}" ]; then
  CMAKE_ARGS+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-$ARCH.cmake" "${CMAKE_ARGS[@]}" >/dev/null
cmake --build "$BUILD" -j "$JOBS"
