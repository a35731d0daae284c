#!/usr/bin/env bash
# Installs what the build, the tests, the fuzz run and the benchmarks need on a
# fresh Debian 12 machine and builds the project into build/. Sourced by
# run.sh and test.sh. Runs apt-get itself as root, through sudo otherwise.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config git ca-certificates
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the plug-in's load and unload cycle checked for leaks
  valgrind
  # the batch benchmark's count of round trips to the server
  strace
  # Firebird: the client, the embedded engine, the server of the server tests
  firebird3.0-server-core libfbclient2 firebird-dev firebird3.0-utils firebird3.0-server
  # Qt front end; Qt 6 Charts' CMake package asks for Qt6OpenGL
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  # Qt's own dialogs (file dialog, message box buttons) in Portuguese
  qt6-translations-l10n
  # spreadsheet reading
  libzip-dev libpugixml-dev
  # the window under a virtual display, with the fonts the layout test measures
  xvfb xauth fonts-dejavu-core
  # the import benchmark's comparison
  python3 python3-openpyxl
  # sanitizer build and fuzz targets
  clang libclang-rt-14-dev llvm-14
  # the Windows library, cross-built for x86-64 and i686, and its tests
  # under Wine (wine32 runs the 32-bit programs; it is an i386 package, see
  # FOREIGN_ARCHITECTURES)
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest wine64 wine32:i386
  # the fonts of the Win32 window under Wine (Tahoma and the system fonts)
  fonts-wine
  # the Windows build's .xlsx libraries and Firebird client, cross-built from
  # Debian's source packages (scripts/windows-libs/)
  libz-mingw-w64-dev dpkg-dev libicu-dev
  # the Windows installers
  nsis
)

# run_as_root CMD...: CMD as root, directly when we are root, else through sudo.
run_as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo DEBIAN_FRONTEND=noninteractive "$@"
  else
    echo "setup: installing packages needs root or sudo; missing: ${missing[*]}" >&2
    exit 1
  fi
}

# PRELVANTO_CCACHE=1: compile through ccache (for working on the project in
# several checkouts at once; the build is the same without it).
if [ -n "${PRELVANTO_CCACHE:-}" ]; then PACKAGES+=(ccache); fi

# Architectures whose packages PACKAGES names with a suffix (wine32:i386);
# added to dpkg once, before the package lists are read.
FOREIGN_ARCHITECTURES=(i386)
missing=()
for arch in "${FOREIGN_ARCHITECTURES[@]}"; do
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    echo "Adding the $arch architecture to dpkg"
    run_as_root dpkg --add-architecture "$arch"
    # The new architecture's lists are not there yet: read them below.
    arch_added=1
  fi
done

for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ -n "${arch_added:-}" ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  run_as_root apt-get update -qq
  run_as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
  # The packaged server starts itself where it can; the tests start their own.
  if command -v service >/dev/null 2>&1; then run_as_root service firebird3.0 stop >/dev/null 2>&1 || true; fi
fi

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${PRELVANTO_BUILD:-$ROOT/build}"
JOBS="${PRELVANTO_JOBS:-$(nproc)}"
CMAKE_ARGS=(${PRELVANTO_CMAKE_ARGS:-})
if [ -n "${PRELVANTO_CCACHE:-}" ]; then
  CMAKE_ARGS+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${CMAKE_ARGS[@]}" >/dev/null
cmake --build "$BUILD" -j "$JOBS"
