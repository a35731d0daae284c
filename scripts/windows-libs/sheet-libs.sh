#!/usr/bin/env bash
# Cross-builds the .xlsx reader's libraries for the Windows build, libzip and
# pugixml, from Debian's source packages, as static libraries (zlib from
# Debian's libz-mingw-w64-dev), into the cache (common.sh). Prints one line:
# the folder that holds the libzip/ and pugixml/ install trees.
#   scripts/windows-libs/sheet-libs.sh x86_64|i686
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ARCH="${1:?architecture: x86_64 or i686}"
TRIPLE="$ARCH-w64-mingw32"
ROOT="$(cd "$PV_LIBS_DIR/../.." && pwd)"
JOBS="${PRELVANTO_JOBS:-$(nproc)}"
RECIPE="$(pv_recipe_hash "${BASH_SOURCE[0]}" "$ROOT/cmake/mingw-w64-$ARCH.cmake")"

# cmake_build SOURCE PREFIX ARGS...: configures, builds and installs a CMake
# project for the architecture, Release, static. Its output goes to a log,
# shown when a step fails.
cmake_build() {
  local source="$1" prefix="$2"
  shift 2
  local log="$source/build-$ARCH.log"
  if ! { cmake -S "$source" -B "$source/build-$ARCH" -G Ninja -DCMAKE_BUILD_TYPE=Release -Wno-dev \
           -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-$ARCH.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
           -DBUILD_SHARED_LIBS=OFF "$@" &&
         cmake --build "$source/build-$ARCH" -j "$JOBS" &&
         cmake --install "$source/build-$ARCH"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "windows-libs: building $(basename "$prefix") failed" >&2
    return 1
  fi
}

build_libzip() {
  local source
  source="$(pv_fetch_source libzip)"
  # Reading only: no encryption, no compression methods beyond deflate, no
  # tools, tests or manuals.
  cmake_build "$source" "$1" \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
    -DZLIB_INCLUDE_DIR="/usr/$TRIPLE/include" -DZLIB_LIBRARY="/usr/$TRIPLE/lib/libz.a"
  rm -rf "$(dirname "$source")"
}

build_pugixml() {
  local source
  source="$(pv_fetch_source pugixml)"
  cmake_build "$source" "$1" -DPUGIXML_BUILD_TESTS=OFF
  rm -rf "$(dirname "$source")"
}

if [ ! -f "/usr/$TRIPLE/lib/libz.a" ]; then
  echo "windows-libs: /usr/$TRIPLE/lib/libz.a is missing (libz-mingw-w64-dev; scripts/setup.sh installs it)" >&2
  exit 1
fi
libzip="$(pv_locked_build "libzip-$(pv_source_version libzip)-$RECIPE" "$ARCH" build_libzip)"
pugixml="$(pv_locked_build "pugixml-$(pv_source_version pugixml)-$RECIPE" "$ARCH" build_pugixml)"
# One folder naming both, as the Windows build's CMake files expect them.
links="$PV_CACHE/mingw/$ARCH/sheet-$RECIPE"
mkdir -p "$links"
ln -sfn "$libzip" "$links/libzip"
ln -sfn "$pugixml" "$links/pugixml"
echo "$links"
