#!/usr/bin/env bash
# Times the DOT converter against Graphviz's dot on dimension-link graphs of
# 100 and 400 vertices (PNG output). Not a test; prints medians and ratios.
#   bench/graphviz_render.sh [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${VZ_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh" >/dev/null
exec python3 "$here/graphviz_render.py" "$build/bin" "${1:-9}"
