#!/usr/bin/env bash
# Stops the server start.sh started (by its process id) and removes its
# folder, the password file with it.
set -uo pipefail
DIR="$1"
if [ -f "$DIR/pid" ]; then
  pid=$(cat "$DIR/pid")
  if [ -r "/proc/$pid/comm" ] && [ "$(cat "/proc/$pid/comm")" = firebird ]; then
    kill "$pid" 2>/dev/null
    for _ in $(seq 1 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
  fi
fi
rm -f "$DIR/password"
rm -rf "$DIR"
exit 0
