#!/usr/bin/env bash
# The pictures of the clerk's guide (docs/guia.md) are screenshots the test
# suites take. This copies each picture the guide names (img/NAME.png) from
# the screenshots folder of a build that ran the suites into docs/img/, and
# removes from docs/img/ what the guide no longer names.
#   scripts/guide-pictures.sh [SCREENSHOTS]   copy (default build/screenshots)
#   scripts/guide-pictures.sh --check         every named picture is in docs/img/
#                                             and docs/img/ holds nothing else
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
GUIDE="$ROOT/docs/guia.md"
IMG="$ROOT/docs/img"
mapfile -t named < <(grep -oE '\]\(img/[A-Za-z0-9._-]+\.png\)' "$GUIDE" | sed -E 's/^\]\(img\/(.*)\)$/\1/' | sort -u)
if [ "${#named[@]}" -eq 0 ]; then
  echo "guide-pictures: $GUIDE names no picture" >&2
  exit 1
fi
if [ "${1:-}" = "--check" ]; then
  status=0
  for p in "${named[@]}"; do
    [ -f "$IMG/$p" ] || { echo "guide-pictures: docs/img/$p is missing (scripts/guide-pictures.sh copies it)" >&2; status=1; }
  done
  for f in "$IMG"/*; do
    [ -e "$f" ] || continue
    name="$(basename "$f")"
    printf '%s\n' "${named[@]}" | grep -qxF "$name" || { echo "guide-pictures: docs/img/$name is not in the guide" >&2; status=1; }
  done
  exit "$status"
fi
SHOTS="${1:-$ROOT/build/screenshots}"
for p in "${named[@]}"; do
  if [ ! -f "$SHOTS/$p" ]; then
    echo "guide-pictures: $SHOTS/$p is missing: run the suites first (./test.sh, or ctest in build/)" >&2
    exit 1
  fi
done
mkdir -p "$IMG"
for f in "$IMG"/*; do
  [ -e "$f" ] || continue
  printf '%s\n' "${named[@]}" | grep -qxF "$(basename "$f")" || rm -f "$f"
done
for p in "${named[@]}"; do cp "$SHOTS/$p" "$IMG/$p"; done
echo "guide-pictures: ${#named[@]} pictures copied into docs/img/"
