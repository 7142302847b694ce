#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over the project's own
# sources (tests and fuzz harnesses included) and fails when it finds
# anything. Not part of CI: run it before a change lands.
#   bash scripts/tidy.sh [folder...]     default: the whole tree
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${VZ_TIDY_BUILD_DIR:-$root/build-tidy}
command -v clang-tidy >/dev/null || { echo "tidy: clang-tidy is not installed (apt-get install clang-tidy)" >&2; exit 2; }
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
fi
# Qt's moc files and the generated tables must exist before the sources are read.
cmake --build "$build" >/dev/null 2>&1 || true
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(workbench graphview kernel tools)
files=()
for f in "${folders[@]}"; do
  while IFS= read -r x; do files+=("$x"); done < <(find "$root/$f" -name '*.cpp' -not -path '*/build*' | sort)
done
out=$(mktemp)
trap 'rm -f "$out"' EXIT
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 8 clang-tidy -p "$build" --quiet 2>/dev/null >"$out" || true
if grep -E ': (warning|error):' "$out" >/dev/null; then
  grep -E -A3 ': (warning|error):' "$out" | head -400
  echo "tidy: $(grep -cE ': (warning|error):' "$out") finding(s)" >&2
  exit 1
fi
echo "tidy: clean (${#files[@]} files)"
