#!/bin/bash
# Pictures of the workbench's main window with every shipped example, each
# of its table pages in turn, for comparing two builds pixel by pixel:
#   bench/window_grabs.sh <bin dir> <out dir>        grab into out dir
#   bench/window_grabs.sh --compare <dir A> <dir B>  count differing pixels
# Runs on the X server of $DISPLAY (an Xvfb at 1280x800x24, e.g.
# "Xvfb :17 -screen 0 1280x800x24 &"); needs vz_bench_screen_grab built in
# the same build folder as the workbench (cmake --build <build> --target
# vz_bench_screen_grab). Not a test: it prints, nothing passes or fails.
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = --compare ]; then
  grab=${GRAB:-$(dirname "$0")/../build/bin/vz_bench_screen_grab}
  for f in "$2"/*.png; do
    printf '%s: ' "$(basename "$f")"
    "$grab" compare "$f" "$3/$(basename "$f")"
  done
  exit 0
fi
bin=$1 out=$2
grab=${GRAB:-$bin/vz_bench_screen_grab}
mkdir -p "$out"
for ex in ETA ET3 ET3D ETADDSURF ETC ETCONE ETF ETK ETP ETPR1; do
  w=$(mktemp -d)
  mkdir -p "$w/cfg/vortena-z" "$w/run" && chmod 700 "$w/run"
  # Not a first start: the first start asks a question.
  printf '[TEST]\nVARNAME=START-СТАРТ\n\n[COMMONDATA]\nCODEPAGE=UTF8\n' >"$w/cfg/vortena-z/VORTENA-Z-util.cfg"
  cp "$here/../EXT/VORTENA.$ex" "$w/P.VORz"
  (cd "$w" && XDG_CONFIG_HOME="$w/cfg" TMPDIR="$w" XDG_RUNTIME_DIR="$w/run" HOME="$w" VORTENA_STARTUP_TIMES=1 \
    "$bin/vortena-z" "$w/P.VORz" 2>"$w/err.txt" >/dev/null) &
  pid=$!
  for _ in $(seq 1 300); do grep -q 'main window painted' "$w/err.txt" 2>/dev/null && break; sleep 0.1; done
  sleep 2
  "$grab" grab "$out/$ex.png"
  # The page tabs of a 1280 x 800 screen: x of each tab at y = 110.
  for tab in 53:surfs 228:tech 310:stages 391:results 143:drawing; do
    xdotool mousemove "${tab%%:*}" 110 click 1 mousemove 1270 790
    sleep 0.7
    "$grab" grab "$out/$ex-${tab##*:}.png"
  done
  kill "$pid"
  wait "$pid" 2>/dev/null
  rm -rf "$w"
done
