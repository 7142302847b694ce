#!/usr/bin/env bash
# Runs the property test of the calculation on N generated parts, seeds
# SEED, SEED+1, ... (default 1): each part through the kernel of the build
# and checked by the tolerance-chart method; a failing part prints its seed,
# and "property.sh 1 SEED" replays it alone. The kernel is taken from
# $VZ_BUILD_DIR (default build/) and must be built (targets kernodLIN and
# vz_ext). VZ_PROPERTY_KEEP=DIR keeps the work folders of failing parts;
# VZ_PROPERTY_JOBS sets the number of parts calculated at once.
#   property.sh N [SEED]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${VZ_BUILD_DIR:-$root/build}
if [ "$#" -lt 1 ] || [ "$#" -gt 2 ]; then
  echo "usage: $(basename "$0") N [SEED]"
  exit 2
fi
kernel=$build/bin/kernodLIN.exe
if [ ! -x "$kernel" ] || [ ! -d "$build/bin/EXT" ]; then
  echo "no kernel in $build/bin: build the targets kernodLIN and vz_ext first"
  exit 2
fi
args=("$kernel" "$1" "${2:-1}")
[ -n "${VZ_PROPERTY_KEEP:-}" ] && args+=(--keep "$VZ_PROPERTY_KEEP")
[ -n "${VZ_PROPERTY_JOBS:-}" ] && args+=(--jobs "$VZ_PROPERTY_JOBS")
exec python3 "$root/tests/property/run_property.py" "${args[@]}"
