#!/bin/bash
# The runout calculation end to end. The project fixtures/turned_part.VORz
# (a stepped shaft with a radial runout 2 - 4, a face runout 2 - 5 and a
# control card in operation 15 with a runout and a dimension item on each of
# its two lines) goes through the workbench's batch preparation and
# calculation; then the kernel runs alone on the prepared work folder with
# PRINBIEN=1, PRINEQV=1 and the case's EXPORTTABLES in VORTENA.OPT (the
# workbench's options table has no EXPORTTABLES):
#   export      EXPORTTABLES=1: status 0, VORTENA.RTB one line per
#               technological dimension of the runout pass (golden), the
#               runout pass's graph VORTENA.GV and the directions' graphs
#               parse with Graphviz after the conversion from code page 866,
#               the runout sections and the control-card rows of the report
#               (golden);
#   no_export   EXPORTTABLES=0: status 0 and no VORTENA.RTB.
# VZ_BLESS=1 rewrites the golden files.
#   run_runouts_case.sh <case> <path of vortena-z> <path of kernodLIN.exe> <this folder>
set -u
case_name=$1
exe=$2
kernel=$3
here=$4
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_start vz_runouts_e2e
batch_start "$exe" "$kernel"
cp "$here/fixtures/turned_part.VORz" "$tmp/p/P.VORz"

batch_run 1
expect_status 0
work="$tmp/p/VORz.tmp"
for f in VORTENA.OPT VORTENA.TKR VORTENA.TTR; do expect_file "$work/$f"; done

# The kernel alone, the options of the case put at the head of OPTIONS.
export_value=1
[ "$case_name" = no_export ] && export_value=0
put_kernel_options "$work/VORTENA.OPT" PRINBIEN=1 PRINEQV=1 "EXPORTTABLES=$export_value"
rm -f "$work"/VORTENA.GV* "$work/VORTENA.RTB"
run_kernel "$work" REZ.TXT
expect_status 0
rez="$work/REZ.TXT"
expect_file "$rez"
expect_no_text "$rez" "ESRV"
expect_text "$rez" "Предварительный расчет биений закончен"

case "$case_name" in
  export)
    expect_file "$work/VORTENA.RTB"
    expect_golden "$work/VORTENA.RTB" turned_part.RTB
    # One line per technological dimension of the runout pass.
    dims=$(iconv -f CP866 -t UTF-8 "$rez" | LC_ALL=C.UTF-8 awk '
      /Допуски биений технологических размеров:/ { on = 1; next }
      on && /^ +[0-9]+ +[0-9]+ +[0-9]+ b[0-9]+/ { n++ }
      on && !/^ +[0-9]/ && !/Опер/ { on = 0 }
      END { print n + 0 }')
    lines=$(wc -l <"$work/VORTENA.RTB")
    [ "$dims" -gt 0 ] && [ "$dims" -eq "$lines" ] || fail "VORTENA.RTB has $lines lines for $dims dimensions"
    # The runout pass's graph and the directions' graphs, as the graph views read them.
    for gv in VORTENA.GV VORTENA.GV0 VORTENA.GV1; do
      expect_file "$work/$gv"
      iconv -f CP866 -t UTF-8 "$work/$gv" >"$tmp/$gv.utf8" || fail "$gv is no code page 866 text"
      dot -Tplain "$tmp/$gv.utf8" >"$tmp/$gv.plain" 2>"$tmp/dot.err" || fail "dot rejects $gv: $(cat "$tmp/dot.err")"
      grep -q '^node ' "$tmp/$gv.plain" || fail "$gv draws no node"
    done
    expect_text "$work/VORTENA.GV" "b1"
    # The runout pass from its title to its end, and the control-card rows
    # of the directions' results.
    expect_golden "$rez" turned_part.runout_pass \
      "/$(u866 'Предварительный расчет биений')\$/,/$(u866 'Предварительный расчет биений закончен')/p"
    LC_ALL=C grep -E '^ +[0-9]+(\.[0-9]+)?K ' "$rez" >"$tmp/control_rows"
    expect_golden "$tmp/control_rows" turned_part.control_rows
    # The runout item of the card measured from surface 2 keeps its value,
    # which the chain's tolerance does not exceed; the dimension item 2 - 4
    # is widened by its runout chain.
    expect_text "$rez" "+ {b"
    expect_no_text "$rez" "W603"
    ;;
  no_export)
    expect_no_file "$work/VORTENA.RTB"
    expect_text "$rez" "Допуски биений технологических размеров:"
    ;;
  *) fail "unknown case" ;;
esac

if [ $failures -ne 0 ]; then
  echo "--- report"
  iconv -f CP866 -t UTF-8 "$rez" 2>/dev/null | tail -40
  exit 1
fi
echo "PASS [$case_name]"
