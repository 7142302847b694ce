#!/bin/bash
# The runout calculation end to end. A project goes through the workbench's
# batch preparation and calculation; then the kernel runs alone on the
# prepared work folder with PRINBIEN=1, PRINEQV=1 and the case's options put
# at the head of OPTIONS in VORTENA.OPT (the workbench's options table has no
# EXPORTTABLES). Both runs end with status 0 and the runout pass runs to its
# end. The project fixtures/turned_part.VORz (a stepped shaft with a radial
# runout 2 - 4, a face runout 2 - 5 and a control card in operation 15 with a
# runout and a dimension item on each of its two lines):
#   export      EXPORTTABLES=1: VORTENA.RTB one line per technological
#               dimension of the runout pass (golden), the runout pass's
#               graph VORTENA.GV and the directions' graphs parse with
#               Graphviz after the conversion from code page 866, the runout
#               sections and the control-card rows of the report (golden);
#   no_export   EXPORTTABLES=0: no VORTENA.RTB.
# The project fixtures/turned_part_blank_rows.VORz, the same shaft with a
# blank of four lines 1 - 5, 6 - 2, 6 - 4 and 1 - 3, none with a runout base,
# and no base of the blank fixed by the options:
#   blank_rows  no option more: no error message in the run; the runout pass
#               of the report from its title to its end (golden); the
#               blank's runout records of VORTENA.DIM, worked out from
#               VORTENA.TTR: one per blank line, each naming the line it
#               measures (the end surface of line IDTTRRAW is its KR), every
#               base a surface of the blank, and the bases one tree hanging
#               from one root surface.
# VZ_BLESS=1 rewrites the golden files.
#   run_runouts_case.sh <case> <path of vortena-z> <path of kernodLIN.exe> <this folder>
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_arguments case_name exe kernel here -- "$@"
e2e_start vz_runouts_e2e
batch_start "$exe" "$kernel"
project=turned_part
[ "$case_name" = blank_rows ] && project=turned_part_blank_rows
cp "$here/fixtures/$project.VORz" "$tmp/p/P.VORz"

batch_run 1
expect_status 0
work="$tmp/p/VORz.tmp"
for f in VORTENA.OPT VORTENA.TKR VORTENA.TTR; do expect_file "$work/$f"; done

# The kernel alone, the options of the case put at the head of OPTIONS.
case "$case_name" in
  blank_rows) put_kernel_options "$work/VORTENA.OPT" PRINBIEN=1 PRINEQV=1 ;;
  *)
    export_value=1
    [ "$case_name" = no_export ] && export_value=0
    put_kernel_options "$work/VORTENA.OPT" PRINBIEN=1 PRINEQV=1 "EXPORTTABLES=$export_value"
    rm -f "$work"/VORTENA.GV* "$work/VORTENA.RTB"
    ;;
esac
run_kernel "$work" REZ.TXT
expect_status 0
rez="$work/REZ.TXT"
# The runout pass of the report from its title to its end, as a sed address.
runout_pass="/$(u866 'Предварительный расчет биений')\$/,/$(u866 'Предварительный расчет биений закончен')/p"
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
    expect_golden "$rez" turned_part.runout_pass "$runout_pass"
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
  blank_rows)
    # No error message anywhere in the run (warnings W... are allowed).
    errors=$(LC_ALL=C grep -E '^ [A-Z][0-9A-Z]{3}(\.[0-9]+)? ' "$rez" | LC_ALL=C grep -v '^ W' | head -3)
    [ -z "$errors" ] || fail "error messages in the report: $(printf '%s' "$errors" | iconv -f CP866 -t UTF-8)"

    expect_golden "$rez" turned_part_blank_rows.runout_pass "$runout_pass"

    # The blank's lines of the technology file (the leading lines of the first
    # operation): start surface in columns 25-28, end surface in 29-32.
    LC_ALL=C awk 'NR == 1 { op = substr($0, 1, 10) } substr($0, 1, 10) != op { exit }
      { printf "%d %d %d\n", NR, substr($0, 25, 4), substr($0, 29, 4) }' "$work/VORTENA.TTR" >"$tmp/blank_lines"
    [ "$(wc -l <"$tmp/blank_lines")" -eq 4 ] || fail "the blank of VORTENA.TTR has $(wc -l <"$tmp/blank_lines") lines, not 4"
    # Its runout records: base, measured surface and the line named.
    LC_ALL=C grep 'ACADTTR' "$work/VORTENA.DIM" |
      LC_ALL=C sed -E 's/.*\("NR" \. +(-?[0-9]+) \)\("KR" \. +(-?[0-9]+) \).*\("IDTTRRAW" \. +(-?[0-9]+) \).*/\1 \2 \3/' \
        >"$tmp/blank_records"
    check=$(LC_ALL=C awk '
      FNR == NR { start[$1] = $2; end[$1] = $3; surf[$2] = 1; surf[$3] = 1; lines++; next }
      {
        records++
        if (!($3 in end)) { print "record " $0 " names no blank line"; next }
        if (end[$3] != $2) print "record " $0 " names line " $3 " ending at " end[$3]
        if (seen[$3]++) print "line " $3 " named twice"
        if (!($1 in surf)) print "base " $1 " of record " $0 " is no surface of the blank"
        base[$2] = $1; measured[$2] = 1
      }
      END {
        if (records != lines) print records " records for " lines " blank lines"
        roots = 0
        for (m in base) if (!(base[m] in measured)) { if (!(base[m] in rootset)) { rootset[base[m]] = 1; roots++ } }
        if (roots != 1) print roots " root surfaces of the blank runouts"
        # every measured surface reaches the root within as many steps as there are records
        for (m in base) { s = m; for (k = 0; k <= records && (s in base); k++) s = base[s]; if (s in base) print "cycle through " m }
      }' "$tmp/blank_lines" "$tmp/blank_records")
    [ -z "$check" ] || fail "blank runout records: $check"
    ;;
  *) fail "unknown case" ;;
esac

if [ $failures -ne 0 ]; then
  echo "--- report"
  iconv -f CP866 -t UTF-8 "$rez" 2>/dev/null | tail -40
  exit 1
fi
echo "PASS [$case_name]"
