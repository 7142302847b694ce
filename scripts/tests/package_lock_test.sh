#!/usr/bin/env bash
# The set-up waits for a package lock that another package manager holds,
# and gives up with the package manager's own message once its bound is past.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/package_lock.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Holds a lock file the way dpkg and apt do (fcntl) for N seconds.
hold() {
  python3 -c 'import fcntl,sys,time
f=open(sys.argv[1],"w"); fcntl.lockf(f,fcntl.LOCK_EX); open(sys.argv[3],"w").close(); time.sleep(float(sys.argv[2]))' "$@" &
  local i; for i in $(seq 100); do [ -e "$3" ] && return 0; sleep 0.1; done
  fail "the lock on $1 was not taken"
}
tmp=$(mktemp -d); trap 'rm -rf "$tmp"; kill $(jobs -p) 2>/dev/null || true' EXIT

# 1. The real apt-get under a held dpkg front-end lock: it waits, then
#    succeeds (bash is installed, so nothing changes on the machine). The
#    waiting line comes at once (within 5 s of meeting the lock, not when
#    apt's own wait runs out), once, with its bound.
[ "$(id -u)" = 0 ] || fail "runs as root, as the set-up does"
held=10
hold /var/lib/dpkg/lock-frontend $held "$tmp/held1"
now() { date +%s.%N; }
met=$(now)
( VZ_LOCK_WAIT_SECONDS=120 with_package_lock apt-get install -y -qq --no-install-recommends bash >"$tmp/out1" 2>"$tmp/err1"
  echo $? >"$tmp/rc1" ) &
said=""
while [ ! -e "$tmp/rc1" ]; do
  if [ -z "$said" ] && grep -q 'waiting for it' "$tmp/err1" 2>/dev/null; then said=$(now); fi
  sleep 0.1
done
ended=$(now)
wait
[ "$(cat "$tmp/rc1")" = 0 ] || { cat "$tmp/out1" "$tmp/err1"; fail "apt-get did not wait for the front-end lock"; }
[ -n "$said" ] || { cat "$tmp/err1"; fail "the wait was not said"; }
awk -v a="$met" -v b="$said" 'BEGIN { exit !(b - a < 5) }' ||
  fail "the waiting line came $(awk -v a="$met" -v b="$said" 'BEGIN { print b - a }') s after the lock was met"
awk -v a="$met" -v b="$ended" -v h=$held 'BEGIN { exit !(b - a >= h - 2) }' || fail "apt-get ran while the lock was held"
[ "$(grep -c 'waiting for it' "$tmp/err1")" = 1 ] || { cat "$tmp/err1"; fail "the wait was not said once"; }
grep -q 'waiting for it (at most 120 s)' "$tmp/err1" || { cat "$tmp/err1"; fail "the wait's bound was not said"; }
! grep -qi 'could not get lock' "$tmp/err1" "$tmp/out1" || fail "a try under the lock was shown as a failure"

# 2. A lock apt itself does not wait for (the lists lock of an update):
#    the command is tried again, the wait is said once on stderr.
# The command runs in a subshell of the wait: its tries are counted in a file.
tries() { wc -l <"$tmp/tries" | tr -d ' '; }
: >"$tmp/tries"
fake_update() {
  echo try >>"$tmp/tries"
  if [ "$(tries)" -lt 3 ]; then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    return 100
  fi
  echo "updated"
}
VZ_LOCK_WAIT_SECONDS=60 with_package_lock fake_update >"$tmp/out2" 2>"$tmp/err2" || fail "the retried command failed"
[ "$(tries)" = 3 ] || fail "tried $(tries) times, not 3"
grep -qx updated "$tmp/out2" || fail "the command's output was lost"
[ "$(grep -c 'waiting for it' "$tmp/err2")" = 1 ] || { cat "$tmp/err2"; fail "the wait was not said once"; }

# 3. Past the bound, the package manager's own message is shown and the
#    failure is kept; other failures are not retried at all.
held_forever() { echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 1 (x)" >&2; return 100; }
set +e
VZ_LOCK_WAIT_SECONDS=2 with_package_lock held_forever >/dev/null 2>"$tmp/err3"; rc=$?
set -e
[ $rc = 100 ] || fail "the bound's failure ended with $rc, not 100"
grep -q 'Could not get lock' "$tmp/err3" || fail "the package manager's message was not shown"
: >"$tmp/tries"
other() { echo try >>"$tmp/tries"; echo "E: Unable to locate package nosuch" >&2; return 100; }
set +e
with_package_lock other >/dev/null 2>&1; rc=$?
set -e
[ $rc = 100 ] && [ "$(tries)" = 1 ] || fail "another failure was retried ($(tries)) or hidden ($rc)"
echo "package lock: 3 passed, 0 failed"
