#!/usr/bin/env bash
# Writes the kernel's work files that the board's and the CAD side's unit
# tests read, from a real run of the built workbench and kernel on the
# shipped example shaft, so that those tests need neither program built.
# Run it again when the kernel's output changes, and review the diff.
#   scripts/write_test_fixtures.sh <build folder with bin/vortena-z and bin/kernodLIN.exe>
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "$1/bin" && pwd)
for p in vortena-z kernodLIN.exe EXT; do
  [ -e "$bin/$p" ] || { echo "no $bin/$p: build vortena-z first" >&2; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# run <project text file> <calculation number>: the example through the
# workbench's batch mode in a program folder of its own; the work folder is
# left in $tmp/p/VORz.tmp.
run() {
  rm -rf "$tmp/bin" "$tmp/p" "$tmp/home"
  mkdir -p "$tmp/bin" "$tmp/p" "$tmp/home"
  cp "$bin/vortena-z" "$bin/kernodLIN.exe" "$tmp/bin/"
  cp -r "$bin/EXT" "$tmp/bin/EXT"
  cp "$1" "$tmp/p/P.VORz"
  (cd "$tmp/p" && HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home" TMPDIR="$tmp/home" \
    "$tmp/bin/vortena-z" --load-prepare-tkr-ttr="$tmp/p/P.VORz" --exec-kernod-silence="$2" \
    </dev/null >"$tmp/out.txt" 2>&1)
}

# put <work file> <fixture folder> [name]: the file as the kernel wrote it
# (under its own name unless another is given), but for the run's scratch
# folder in the paths it names (the options file names the project), which
# becomes one fixed folder so that a rerun changes nothing.
put() {
  local name=${3:-$(basename "$1")}
  mkdir -p "$2"
  sed "s|$tmp/|/tmp/vortena-fixture/|g" "$1" >"$2/$name"
  echo "wrote $2/$name"
}

eta="$src/EXT/VORTENA.ETA"

# The part outline (calculation mode 1) with the main contour named from the
# axis on: the board builds its frame of the drawing from it, and the CAD
# side writes its 3-D model from it.
sed 's/^CONTOUR_SEQ0=.*/CONTOUR_SEQ0=-6,1,2,3,4,5/' "$eta" >"$tmp/outline.VORz"
run "$tmp/outline.VORz" 2 || { cat "$tmp/out.txt" >&2; exit 1; }
put "$tmp/p/VORz.tmp/VORTENA.CTR" "$src/workbench/board/tests/data/kernel_outline"
put "$tmp/p/VORz.tmp/VORTENA.CTR" "$src/workbench/cad/tests/data/kernel_outline"

# The calculation with sketches (mode 2): the whole board. A blank naming
# both finished diameters but not the step face between them is refused by
# the kernel as two shafts in a row; the example then runs with the blank as
# a plain bar named by one diameter.
cp "$eta" "$tmp/sketches.VORz"
if ! run "$tmp/sketches.VORz" 3; then
  grep -v '^00000000300060004=' "$eta" >"$tmp/sketches.VORz"
  run "$tmp/sketches.VORz" 3 || { cat "$tmp/out.txt" >&2; exit 1; }
fi
for f in CTR DIM OPT; do put "$tmp/p/VORz.tmp/VORTENA.$f" "$src/workbench/board/tests/data/kernel_sketches"; done
# The board's save tests start from the same run, with the project it came
# from beside its files.
save="$src/workbench/board/tests/data/save_frame"
mkdir -p "$save"
cp "$tmp/sketches.VORz" "$save/example.VORz"
echo "wrote $save/example.VORz"
for f in CTR DIM OPT; do put "$tmp/p/VORz.tmp/VORTENA.$f" "$save" "example.$f"; done
