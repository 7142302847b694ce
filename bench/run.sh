#!/usr/bin/env bash
# Every speed figure of the suite in one run, each ratio with the two figures
# it is made of and the machine's load beside it (the machines are shared
# and noisy: only figures taken side by side mean anything):
#   1. the kernel's full calculation of the shipped example against a
#      trivial process start (/bin/true), target <= 3x;
#   2. the growth of the full calculation over generated parts of 25 to 400
#      technological dimensions, with the growth exponent of every step;
#   3. the workbench's batch run and window start against a trivial Qt
#      program (bench/workbench_speed.py);
#   4. the older figures: the kernel's start-up on the part-outline run, the
#      example through the kernel and the batch mode, the dimension
#      placement on a synthetic sketch.
# Not a test.
#   run.sh [runs]   (VZ_BUILD_DIR: the build folder, default build; VZ_JOBS: build jobs, default 2)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${VZ_BUILD_DIR:-$root/build}
runs=${1:-51}
# A build folder that is not there yet is made by the set-up script; in one
# that is, only the programs measured here are brought up to date.
if [ ! -f "$build/CMakeCache.txt" ]; then
  bash "$root/scripts/setup.sh" >/dev/null
fi
cmake --build "$build" -j "${VZ_JOBS:-2}" --target kernodLIN.exe vortena-z vz_bench_part_dims vz_bench_empty_static >/dev/null
echo "== machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== kernel full calculation of the example / trivial start"
python3 "$here/kernel_calc.py" "$build/bin/kernodLIN.exe" "$build/bin/vortena-z" "$root/EXT/VORTENA.ETA" "$runs" \
  "$build/bin/vz_bench_empty_static"
echo "== growth of the full calculation"
python3 "$here/growth.py" "$build/bin/kernodLIN.exe" 7
if [ -f "$here/workbench_speed.py" ]; then
  echo "== workbench batch run and window start"
  python3 "$here/workbench_speed.py" "$build" 21 || echo "(workbench_speed.py ended with status $?)"
fi
echo "== kernel part-outline run / trivial start"
python3 "$here/kernel_start.py" "$build/bin/kernodLIN.exe" "$build/bin/vortena-z" "$root/EXT/VORTENA.ETA" 31
echo "== example through the kernel alone and the batch mode"
python3 "$here/measure.py" "$build/bin" "$root/EXT/VORTENA.ETA" 15
"$build/bin/vz_bench_part_dims" 15 2>/dev/null  # progress lines on stderr
echo "== machine load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
