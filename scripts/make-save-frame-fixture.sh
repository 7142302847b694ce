#!/usr/bin/env bash
# Makes the board's save-frame fixture once from a real run: the shipped
# example project goes through the workbench's batch mode with the kernel's
# calculation with sketches, and the kernel's contour, dimension and options
# files of that run are kept beside the project they came from, so that the
# board's unit tests build the example's board without starting a program.
#   scripts/make-save-frame-fixture.sh [build folder]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out="$root/workbench/board/tests/data/save_frame"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin" "$tmp/p" "$tmp/home" "$out"
cp "$build/bin/vortena-z" "$build/bin/kernodLIN.exe" "$tmp/bin/"
cp -r "$build/bin/EXT" "$tmp/bin/EXT"
cp "$root/EXT/VORTENA.ETA" "$tmp/p/P.VORz"
(cd "$tmp/p" && HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home" TMPDIR="$tmp/home" \
  "$tmp/bin/vortena-z" --load-prepare-tkr-ttr="$tmp/p/P.VORz" --exec-kernod-silence=3 </dev/null >"$tmp/out.txt" 2>&1) || {
  cat "$tmp/out.txt" >&2
  exit 1
}
# The run's scratch folder in the paths the files name (the options file
# names the project) becomes one fixed folder, so that a rerun changes nothing.
cp "$tmp/p/P.VORz" "$out/example.VORz"
for ext in CTR DIM OPT; do
  sed "s|$tmp/|/tmp/vortena-fixture/|g" "$tmp/p/VORz.tmp/VORTENA.$ext" >"$out/example.$ext"
done
echo "make-save-frame-fixture: written to $out"
ls -l "$out"
