#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${VZ_BUILD_DIR:-$root/build}
# The whole tree: whatever an earlier example run built is reused.
VZ_BUILD_TARGETS= VZ_WITH_TEST_PACKAGES=1 bash "$here/setup.sh"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
