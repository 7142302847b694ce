# Runs a package-manager command, waiting while another package manager
# (automatic updates just after boot, a software centre) holds the dpkg or
# apt lock, instead of failing at once. Sourced by setup.sh.
# VZ_LOCK_WAIT_SECONDS bounds the wait (default 900 s); past it the command's
# own failure is shown.
with_package_lock() {
  local limit=${VZ_LOCK_WAIT_SECONDS:-900} start=$SECONDS said=0 out rc
  while :; do
    # apt is told not to wait for the lock itself: its own wait is silent,
    # and the user would see nothing until it ran out. This loop tries again
    # and says at once that it is waiting, and for how long at most.
    rc=0
    out=$("$@" -o DPkg::Lock::Timeout=0 2>&1) || rc=$?
    if [ $rc -eq 0 ]; then
      [ -z "$out" ] || printf '%s\n' "$out"
      return 0
    fi
    if ! grep -qiE 'could not get lock|unable to lock|unable to acquire the dpkg frontend lock|is another process using it' <<<"$out" ||
      [ $((SECONDS - start)) -ge "$limit" ]; then
      printf '%s\n' "$out" >&2
      return $rc
    fi
    if [ $said = 0 ]; then
      echo "setup: another package manager holds the package lock; waiting for it (at most ${limit} s)" >&2
      said=1
    fi
    sleep 2
  done
}
