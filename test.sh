#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/setup.sh"
cd "$BUILD"
ctest --output-on-failure -j "$JOBS" --timeout 300
