#!/usr/bin/env bash
# Sets up, builds and runs the calculation of the shipped example project.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${VZ_BUILD_DIR:-$root/build}
bash "$here/setup.sh"
echo "run-example: the batch calculation of the example project is not in this build yet."
echo "run-example: programs are in $build/bin"
