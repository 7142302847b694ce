#!/usr/bin/env bash
# Times the part-outline calculation of the shipped example: (a) the kernel
# alone on a prepared work folder, (b) the workbench's batch calculation.
# Prints the median wall time and the peak memory of each. Not a test.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${VZ_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh" >/dev/null
exec python3 "$here/measure.py" "$build/bin" "$root/EXT/VORTENA.ETA" "${1:-15}"
