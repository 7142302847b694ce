#!/usr/bin/env bash
# The kernel's start-up cost on the example's part-outline run, as a ratio to
# a trivial process start measured in the same run (see kernel_start.py).
# Not a test: the machines are shared and noisy, the ratios are what counts.
#   kernel_start.sh [runs]     (VZ_BUILD_DIR: the build folder, default build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${VZ_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh" >/dev/null
exec python3 "$here/kernel_start.py" "$build/bin/kernodLIN.exe" "$build/bin/vortena-z" "$root/EXT/VORTENA.ETA" "${1:-31}"
