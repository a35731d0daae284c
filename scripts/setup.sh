#!/usr/bin/env bash
# Installs what the build and the tests need on a fresh Debian machine and
# builds the project into build/. Sourced by run.sh and test.sh.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  firebird3.0-server-core libfbclient2 firebird-dev firebird3.0-utils firebird3.0-server
  qt6-base-dev qt6-charts-dev libgl-dev
  libzip-dev libpugixml-dev
  xvfb xauth fonts-dejavu-core
  python3-openpyxl
  clang libclang-rt-14-dev llvm-14
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO -E apt-get install -y -qq --no-install-recommends "${missing[@]}"
  # The packaged server starts itself where it can; the tests start their own.
  if command -v service >/dev/null 2>&1; then $SUDO service firebird3.0 stop >/dev/null 2>&1 || true; fi
fi

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${PRELVANTO_BUILD:-$ROOT/build}"
JOBS="$(nproc)"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${PRELVANTO_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD" -j "$JOBS"
