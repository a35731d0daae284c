# Shared by the scripts that cross-build third-party libraries for the
# Windows build from Debian's source packages. Sourced, not run.
#
# Everything they make goes to a cache folder outside the checkout, reused
# when present and never committed:
#   PRELVANTO_CACHE     (default /var/cache/prelvanto)
#     sources/          the source packages as apt-get source downloads them
#     mingw/ARCH/NAME/  one library's install tree (include/, lib/, bin/),
#                       made whole in a temporary folder and then renamed, so
#                       a tree that is there is complete
# Several checkouts of one machine may build at once: each library is built
# under a lock of its own.

PV_CACHE="${PRELVANTO_CACHE:-/var/cache/prelvanto}"
if [ -z "${PRELVANTO_CACHE:-}" ] && ! mkdir -p "$PV_CACHE" 2>/dev/null; then
  PV_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/prelvanto"
fi
PV_LIBS_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# pv_run_as_root CMD...: CMD as root, directly when we are root, else through sudo.
pv_run_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# pv_enable_deb_src: a deb-src entry for every deb entry of the machine's
# package sources (same mirrors, suites and keys), so that apt-get source
# finds the release's source packages. Made once; apt-get update after it.
pv_enable_deb_src() {
  local list=/etc/apt/sources.list.d/prelvanto-deb-src.sources
  if [ -f "$list" ] || grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 0
  fi
  local entries
  entries="$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | sed -E 's/^Types:.*/Types: deb-src/' || true)"
  if [ -z "$entries" ] && [ -f /etc/apt/sources.list ]; then
    # One-line format: each "deb URI SUITE COMPONENTS" becomes a deb-src stanza.
    entries="$(awk '$1=="deb"{ i=2; signed=""; if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
      printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $i, $(i+1);
      for (j=i+2; j<=NF; j++) printf " %s", $j; printf "\n\n" }' /etc/apt/sources.list)"
  fi
  if [ -z "$entries" ]; then
    echo "windows-libs: no Debian package source found to add a deb-src entry for" >&2
    return 1
  fi
  printf '%s\n' "$entries" | pv_run_as_root tee "$list.tmp" >/dev/null
  pv_run_as_root mv "$list.tmp" "$list"
  pv_run_as_root apt-get update -qq
}

# pv_fetch_source PACKAGE: unpacks the release's source package PACKAGE (its
# Debian patches applied) into a new folder and prints that folder's path.
# The downloaded files stay in the cache's sources/ for the next build.
pv_fetch_source() {
  local package="$1" downloads="$PV_CACHE/sources/$1" work
  pv_source_version "$package" >/dev/null || return 1
  work="$(mktemp -d "${TMPDIR:-/tmp}/prelvanto-$package-XXXXXX")"
  dpkg-source --no-check -x "$(ls "$downloads"/*.dsc | head -n 1)" "$work/src" >/dev/null
  echo "$work/src"
}

# pv_source_version PACKAGE: the version of the source package in the cache
# (downloaded first when the cache has none).
pv_source_version() {
  local downloads="$PV_CACHE/sources/$1"
  if ! ls "$downloads"/*.dsc >/dev/null 2>&1; then
    mkdir -p "$downloads"
    pv_enable_deb_src >&2
    (cd "$downloads" && apt-get source -o APT::Sandbox::User=root --download-only -qq "$1" >&2) || {
      echo "windows-libs: apt-get source $1 failed" >&2
      return 1
    }
  fi
  basename "$(ls "$downloads"/*.dsc | head -n 1)" .dsc | sed 's/^[^_]*_//'
}

# pv_recipe_hash FILE...: a short hash of the files a build follows (its
# script, its patches), so that changing them makes a new install tree.
pv_recipe_hash() {
  cat "$@" | sha1sum | cut -c1-10
}

# pv_locked_build NAME ARCH FUNCTION: FUNCTION PREFIX builds NAME for ARCH
# into PREFIX, unless the cache holds it already; prints the install tree.
# NAME carries the source version and the recipe's hash.
pv_locked_build() {
  local name="$1" arch="$2" build="$3"
  local tree="$PV_CACHE/mingw/$arch/$name"
  mkdir -p "$PV_CACHE/mingw/$arch"
  (
    flock -w 3600 9 || { echo "windows-libs: the lock of $name ($arch) was not free within an hour" >&2; exit 1; }
    [ -d "$tree" ] && exit 0
    local prefix
    prefix="$(mktemp -d "$PV_CACHE/mingw/$arch/.tmp-$name-XXXXXX")"
    if ! "$build" "$prefix" >&2; then
      rm -rf "$prefix"
      exit 1
    fi
    mv "$prefix" "$tree"
  ) 9>"$PV_CACHE/mingw/$arch/.$name.lock" || return 1
  echo "$tree"
}
