#!/usr/bin/env bash
# Starts a private Firebird server on loopback for the server tests: its own
# configuration, security database and lock folder under DIR, a free port,
# run as the firebird user. The SYSDBA password is made here, at random, and
# written only to DIR/password (mode 0600, removed by stop.sh); it is never
# printed or passed on a command line.
#
# When the server cannot be run here (not root, no server package, no
# firebird user), DIR/skip tells why and the tests skip; that is no failure.
#
#   start.sh DIR      then the tests read DIR/port and DIR/password
set -euo pipefail

DIR="$1"
rm -rf "$DIR"
mkdir -p "$DIR"

skip() {
  trap - ERR
  rm -f "$DIR/password"
  printf '%s\n' "$1" > "$DIR/skip"
  echo "Firebird server tests will be skipped: $1"
  exit 0
}
trap 'skip "a set-up step failed (start.sh line $LINENO)"' ERR

[ "$(id -u)" -eq 0 ] || skip "running the server as the firebird user needs root"
SERVER=/usr/sbin/firebird
[ -x "$SERVER" ] || skip "no $SERVER (package firebird3.0-server)"
getent passwd firebird >/dev/null || skip "no firebird user"
command -v isql-fb >/dev/null || skip "no isql-fb (package firebird3.0-utils)"
command -v setpriv >/dev/null || skip "no setpriv"
# The server runs as another user, who must be able to enter the root
# folder. A Debian system has it so; a system made in a private temporary
# folder (a chroot under mktemp -d) has a root only root may enter, and there
# it is opened for entering as Debian has it.
if ! setpriv --reuid=firebird --regid=firebird --init-groups -- /bin/true 2>/dev/null; then
  if [ "$(stat -c %a /)" = 700 ]; then chmod 755 /; fi
  setpriv --reuid=firebird --regid=firebird --init-groups -- /bin/true 2>/dev/null ||
    skip "the firebird user cannot run programs here"
fi
FBLIB=""
for d in /usr/lib/x86_64-linux-gnu/firebird/3.0 /usr/lib/firebird/3.0 /opt/firebird; do
  if [ -f "$d/plugins/libEngine12.so" ]; then FBLIB="$d"; break; fi
done
[ -n "$FBLIB" ] || skip "no Firebird 3 engine plugins found"
SECURITY=/var/lib/firebird/3.0/system/security3.fdb
[ -r "$SECURITY" ] || skip "no security database $SECURITY to start from"

# A free port on loopback: nothing answers there.
port=""
for _ in $(seq 1 200); do
  candidate=$(( 20000 + RANDOM % 20000 ))
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then port=$candidate; break; fi
done
[ -n "$port" ] || skip "no free port found"

ROOT="$DIR/root"
mkdir -p "$ROOT/intl" "$DIR/db" "$DIR/lock" "$DIR/tmp"
ln -s "$FBLIB/plugins" "$ROOT/plugins"
ln -s "$FBLIB/firebird.msg" "$ROOT/firebird.msg"
cp "$FBLIB/intl/libfbintl.so" "$FBLIB/intl/fbintl.conf" "$ROOT/intl/"
[ -e "$FBLIB/plugins.conf" ] && cp -L "$FBLIB/plugins.conf" "$ROOT/plugins.conf"
cp "$SECURITY" "$ROOT/security3.fdb"
cat > "$ROOT/firebird.conf" <<CONF
# Written by tests/plugin/server/start.sh for one test run.
ServerMode = Super
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $ROOT/security3.fdb
AuthServer = Srp
UserManager = Srp
CONF
printf 'security.db = %s\n' "$ROOT/security3.fdb" > "$ROOT/databases.conf"
chown -R firebird:firebird "$ROOT" "$DIR/db" "$DIR/lock" "$DIR/tmp"

as_firebird() {
  setpriv --reuid=firebird --regid=firebird --init-groups -- \
    env FIREBIRD="$ROOT" FIREBIRD_LOCK="$DIR/lock" FIREBIRD_TMP="$DIR/tmp" "$@"
}

# The password: made now, kept in a file only root can read.
password=$(head -c 64 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
( umask 077; printf '%s' "$password" > "$DIR/password" )
# Given to isql on its standard input, never as an argument.
if ! printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$password" |
    as_firebird isql-fb -q -user SYSDBA "$ROOT/security3.fdb" >/dev/null 2>&1; then
  rm -f "$DIR/password"
  skip "could not set the server's SYSDBA password"
fi
unset password

# Started directly (not through the function), so that $! is the server.
setpriv --reuid=firebird --regid=firebird --init-groups -- \
  env FIREBIRD="$ROOT" FIREBIRD_LOCK="$DIR/lock" FIREBIRD_TMP="$DIR/tmp" "$SERVER" -p "$port" \
  >"$DIR/server.out" 2>&1 &
pid=$!
printf '%s\n' "$pid" > "$DIR/pid"

for _ in $(seq 1 100); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    printf '%s\n' "$port" > "$DIR/port"
    echo "Firebird server for the tests: pid $pid, 127.0.0.1/$port"
    exit 0
  fi
  if ! kill -0 "$pid" 2>/dev/null; then break; fi
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
rm -f "$DIR/password"
skip "the server did not start (see $DIR/server.out)"
