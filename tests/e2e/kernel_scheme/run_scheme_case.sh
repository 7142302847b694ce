#!/bin/bash
# One end-to-end case of the technological dimension scheme: kernodLIN.exe
# runs the full calculation (calculation mode 0) from a fresh program
# directory on a copy of a fixture work directory. The calculation goes on
# past the scheme of direction 0; what the scheme leaves is checked: the
# graph file VORTENA.GV0, which must also parse with Graphviz after the
# conversion from code page 866, and the report lines of the optimisation.
# VZ_BLESS=1 rewrites the golden files.
#   run_scheme_case.sh <case> <program directory of the build> <this folder>
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_arguments case_name bindir here -- "$@"
e2e_start vz_scheme_e2e

make_bin "$bindir/kernodLIN.exe"
work_from "$case_name"
run_kernel "$tmp/work" 'REZ.TXT'
rez="$tmp/work/REZ.TXT"
gv="$tmp/work/VORTENA.GV0"

expect_file "$gv"
expect_no_text "$rez" "ESRV Этап расчета PRCHEM"
expect_no_text "$rez" "Внутренняя ошибка"
expect_golden "$gv" "$case_name.GV0"
# Graphviz reads the file as the graph views do: in UTF-8.
if command -v dot >/dev/null; then
  iconv -f CP866 -t UTF-8 "$gv" >"$tmp/gv.utf8" || fail "VORTENA.GV0 is no code page 866 text"
  dot -Tplain "$tmp/gv.utf8" >"$tmp/plain" 2>"$tmp/dot.err" || fail "dot rejects VORTENA.GV0: $(cat "$tmp/dot.err")"
  # One node per surface state: a state never appears under two names.
  nodes=$(grep -c '^node ' "$tmp/plain")
  states=$(LC_ALL=C awk '$2 == "->" {print $1; sub(/\[.*/, "", $3); print $3} /\[style=filled\]/ {print $1}' "$gv" |
    sort -u | wc -l)
  [ "$nodes" -eq "$states" ] || fail "dot draws $nodes nodes for $states surface states"
else
  fail "Graphviz (dot) is not installed; the set-up script installs it"
fi

case "$case_name" in
  example_shaft)
    expect_text "$gv" "Схема технологических размеров по направлению: 0"
    ;;
  no_dot_file)
    # MAKEDOTFILE = 0: the drawing reader's graph stays, the scheme writes none.
    expect_text "$gv" "Чертежный граф по направлению: 0"
    expect_no_text "$gv" "[label=L"
    ;;
  alternatives)
    # The optimisation weighs the two bases of surface 3 in operation 15 and
    # the tree takes the alternative from surface 1, which closes the drawing
    # dimension 1-3 directly.
    expect_text "$rez" "Критерии оптимизации: 1+  2+  3-  4-  5-  6-  7-"
    expect_text "$rez" "альт."
    LC_ALL=C grep -qE '^  1 +-> 3 +\[label=L5' "$gv" || fail "the tree does not measure surface 3 from surface 1"
    ;;
  *) fail "unknown case" ;;
esac

if [ $failures -ne 0 ]; then
  echo "--- report"; iconv -f CP866 -t UTF-8 "$rez" 2>/dev/null | tail -30
  exit 1
fi
echo "PASS [$case_name]"
