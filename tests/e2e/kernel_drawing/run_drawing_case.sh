#!/bin/bash
# One end-to-end case of the drawing side: the driver runs from a fresh
# program directory (with a copy of the built data folder) on a copy of a
# fixture work directory; exit status and outputs are checked. VZ_BLESS=1
# rewrites the golden files.
#   run_drawing_case.sh <case> <driver> <program directory of the build> <this folder>
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_arguments case_name exe bindir here -- "$@"
e2e_start vz_drawing_e2e

# The DOT file parses: Graphviz lays it out and names every edge.
expect_dot_parses() {
  local file=$1 edges=$2
  if ! command -v dot >/dev/null; then echo "SKIP [$case_name]: dot (graphviz) is not installed"; return; fi
  dot -Tplain -Gcharset=latin1 "$file" >"$tmp/plain" 2>"$tmp/dot.err" || { fail "dot cannot read ${file#$tmp/}: $(cat "$tmp/dot.err")"; return; }
  [ "$(grep -c '^edge ' "$tmp/plain")" -eq "$edges" ] || fail "dot -Tplain of ${file#$tmp/} does not give $edges edges"
}

make_bin "$exe" "$(basename "$exe")" "$bindir/EXT"
work_from "$case_name"
"$tmp/bin/$(basename "$exe")" "$tmp/work" '$VORTENA.REZ' >"$tmp/stdout" 2>&1 </dev/null
status=$?

case "$case_name" in
  example_shaft)
    expect_status 0
    for d in 1 2; do
      gv="$tmp/work/VORTENA.GV$d"
      [ -f "$gv" ] || { fail "missing VORTENA.GV$d"; continue; }
      head -4 "$gv" | cmp -s - <(printf ' digraph VORTENA {\n graph [fontsize=14]\n edge  [fontsize=12]\n node  [fontsize=14]\n') ||
        fail "VORTENA.GV$d does not begin with the DOT header"
      [ "$(grep -c -- ' -> ' "$gv")" -eq 2 ] || fail "VORTENA.GV$d does not hold one edge per dimension"
      expect_dot_parses "$gv" 2
      expect_golden "$gv" "example_shaft.GV$d"
    done
    dim="$tmp/work/VORTENA.DIM"
    [ "$(grep -c '("MOD" . ACADTKR))$' "$dim")" -eq 4 ] || fail "VORTENA.DIM does not hold four records tagged ACADTKR"
    expect_golden "$dim" example_shaft.DIM
    expect_text "$tmp/work/\$VORTENA.REZ" "Корневая поверхность    4 (ОСЬ )"
    ;;
  two_trees)
    expect_status 243
    expect_text "$tmp/work/VORTENA.ERR" "K138"
    expect_text "$tmp/work/VORTENA.GV1" "Ошибка связности чертежного графа по направлению: 1"
    expect_dot_parses "$tmp/work/VORTENA.GV1" 2
    ;;
  *) fail "unknown case" ;;
esac

if [ $failures -ne 0 ]; then
  echo "--- stdout"; iconv -f CP866 -t UTF-8 "$tmp/stdout" 2>/dev/null | head -20
  [ -f "$tmp/work/VORTENA.ERR" ] && { echo "--- VORTENA.ERR"; iconv -f CP866 -t UTF-8 "$tmp/work/VORTENA.ERR" | head -30; }
  exit 1
fi
echo "PASS [$case_name]"
