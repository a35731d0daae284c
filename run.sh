#!/usr/bin/env bash
# Builds everything, creates the demo databases when they are missing and
# opens the main job: the stand-in host with the Prelvanto plug-in.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/setup.sh"
BIN="$BUILD/bin"
"$BIN/prelvanto" demo-setup
if [ -x "$BIN/voq-host" ]; then
  exec "$BIN/voq-host" "$@"
else
  printf 'dump\n' | PRELVANTO_PASSWORD="${PRELVANTO_PASSWORD:-}" "$BIN/prelvanto" script --user DEMO
fi
