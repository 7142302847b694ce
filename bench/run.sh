#!/usr/bin/env bash
# Times the part-outline calculation of the shipped example: (a) the kernel
# alone on a prepared work folder, (b) the workbench's batch calculation.
# Prints the median wall time and the peak memory of each; the example asks
# for its drawing dimensions on the sketch (DIM_MAKE=1). Then the dimension
# placement on a synthetic sketch of 150 surfaces and 100 dimensions per
# direction. Not a test.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${VZ_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh" >/dev/null
python3 "$here/measure.py" "$build/bin" "$root/EXT/VORTENA.ETA" "${1:-15}"
cmake --build "$build" --target vz_bench_part_dims >/dev/null
"$build/bin/vz_bench_part_dims" "${1:-15}" 2>/dev/null  # progress lines on stderr
