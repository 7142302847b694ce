#!/usr/bin/env bash
# Times the optimal choice of technological dimensions (OPTGK, GRAFCEP2,
# EDMOND) on a synthetic direction of 150 surfaces with alternative lines,
# against a plain O(V*E) reference branching in the same run. Not a test.
#   bench/dimension_graphs.sh [runs]     (VZ_BUILD_DIR: the build folder, default build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${VZ_BUILD_DIR:-$root/build}
cmake --build "$build" --target vz_bench_dimension_graphs >/dev/null
exec "$build/bin/vz_bench_dimension_graphs" "${1:-15}"
