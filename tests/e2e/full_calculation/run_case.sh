#!/bin/bash
# The full calculation (mode 0) end to end.
#   example     the shipped example shaft through the workbench's batch mode:
#               status 0, the report and VORTENA.LTR against golden files
#               (VZ_BLESS=1 rewrites them), no VORTENA.RTR without
#               EXPORTTABLES; then the kernel alone on the prepared work
#               folder with EXPORTTABLES=1 added to VORTENA.OPT: one result
#               table line per printed row in the layout
#               (A10,I4,I4,I2,1x,A6,8A9), a result record in VORTENA.DIM for
#               each, and the chart check of the rows (check_chart.py);
#   free        the example with every technological nominal left to the
#               calculation: with the solved middles kept (APROXNOM=0) every
#               allowance sits at its Zmin and every nominal is the
#               hand-worked one of fixtures/free_nominals.chart; rounded to
#               the normal series (APROXNOM=1) no allowance falls below it;
#   coating     the example with end face 5 coated in operation 025 (drawing
#               row 5 -> 405, 0.02 +0.01/0; technology row 5 -> 405 of grade
#               12): the kernel puts the coating first (405 -> 5) and takes
#               the rows read before it that end at the face to 405; the
#               report rows and the lines of VORTENA.TTP keep 405, the
#               result records in VORTENA.DIM name the face itself, 5 (the
#               coating's own at both ends).
#   run_case.sh <case> <path of vortena-z> <path of kernodLIN.exe> <this folder> <source root>
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_arguments case_name exe kernel here root -- "$@"
e2e_start vz_full_calc_e2e
normalise_rules=(-e 's/[0-9]{2}\.[0-9]{2}\.[0-9]{4} (.) [0-9]{2}:[0-9]{2}/@DATE@ \1 @TIME@/')
batch_start "$exe" "$kernel"
chart_check="python3 $here/check_chart.py"

# The project through the workbench's batch mode, calculation mode 0.
prepare_and_run() {
  batch_run 1
  expect_status 0
  work="$tmp/p/VORz.tmp"
}


# The result rows of the report (operation, start and end surface,
# designation), one per line.
report_rows() {
  iconv -f CP866 -t UTF-8 "$1" | LC_ALL=C.UTF-8 awk '
    /РЕЗУЛЬТАТЫ РАСЧЕТА ТЕХНОЛОГИЧЕСКИХ РАЗМЕРОВ/ { on = 1; next }
    /Расчет по направлению .* закончен/ { on = 0 }
    on && $1 ~ /^[0-9]+(\.[0-9]+)?K?$/ && $2 ~ /^[0-9]+$/ && $3 ~ /^[0-9]+$/ { print $1, $2, $3, $4 }'
}

case "$case_name" in
  example)
    cp "$root/EXT/VORTENA.ETA" "$tmp/p/P.VORz"
    prepare_and_run
    report="$tmp/p/\$VORTENA.REZ"
    expect_file "$report"
    expect_golden "$report" example.REZ
    expect_file "$work/VORTENA.LTR"
    expect_golden "$work/VORTENA.LTR" example.LTR
    read -r x y op n _ <"$work/VORTENA.LTR"
    [ "$x $y $op" = "-11111.0000 -11111.0000 -1000" ] && [ "$n" -gt 0 ] ||
      fail "first line of VORTENA.LTR: $x $y $op $n"
    expect_no_file "$work/VORTENA.RTR"
    expect_no_text "$report" "ESRV"

    run_kernel_with rtr EXPORTTABLES=1
    rtr="$tmp/rtr/VORTENA.RTR"
    expect_file "$rtr"
    expect_golden "$rtr" example.RTR
    report_rows "$tmp/rtr/REZ.TXT" >"$tmp/rows"
    [ -s "$tmp/rows" ] || fail "the report holds no result rows"
    # One table line per printed row, in the order of the report; the
    # directed designation is the row's with the direction digit inserted.
    LC_ALL=C awk -v rows="$tmp/rows" '
      BEGIN { while ((getline l < rows) > 0) want[++n] = l }
      {
        ++k
        if (length($0) != 99 || substr($0, 11, 4) !~ /^ *-?[0-9]+$/ || substr($0, 15, 4) !~ /^ *-?[0-9]+$/ ||
            substr($0, 19, 2) !~ /^ *[0-9]+$/ || substr($0, 21, 1) != " ") { print "line " k ": layout"; bad = 1 }
        split(want[k], w, " ")
        op = substr($0, 1, 10); gsub(/ /, "", op)
        name = substr($0, 22, 6); gsub(/ /, "", name)
        dir = substr($0, 19, 2) + 0
        if (op != w[1] || substr($0, 11, 4) + 0 != w[2] || substr($0, 15, 4) + 0 != w[3] ||
            name != substr(w[4], 1, 1) dir "." substr(w[4], 2)) { print "line " k ": " $0 " for row " want[k]; bad = 1 }
      }
      END { if (k != n) { print k " lines for " n " rows"; bad = 1 }; exit bad }' "$rtr" ||
      fail "VORTENA.RTR does not follow the printed rows"
    # A result record for every printed row.
    LC_ALL=C grep '("MOD" . PRINTREZ' "$tmp/rtr/VORTENA.DIM" >"$tmp/records"
    [ "$(wc -l <"$tmp/records")" -eq "$(wc -l <"$tmp/rows")" ] || fail "$(wc -l <"$tmp/records") result records"
    LC_ALL=C awk '
      index($0, " ((\"NOP\" .") != 1 { print "record " NR ": start"; bad = 1 }
      substr($0, length($0) - 18) != "(\"MOD\" . PRINTREZ))" { print "record " NR ": end"; bad = 1 }
      index($0, "(\"DWGNAME\" . \"VORTENA-Z\" )") == 0 { print "record " NR ": DWGNAME"; bad = 1 }
      END { exit bad }' "$tmp/records" || fail "result records of VORTENA.DIM"
    $chart_check "$here/fixtures/example.chart" "$rtr" reported "$tmp/rtr/REZ.utf8" || fail "the example's chart check"
    ;;
  free)
    cp "$here/fixtures/free_nominals.VORz" "$tmp/p/P.VORz"
    prepare_and_run
    run_kernel_with exact EXPORTTABLES=1 APROXNOM=0
    $chart_check "$here/fixtures/free_nominals.chart" "$tmp/exact/VORTENA.RTR" exact ||
      fail "chart check with the solved middles"
    run_kernel_with normal EXPORTTABLES=1 APROXNOM=1
    $chart_check "$here/fixtures/free_nominals.chart" "$tmp/normal/VORTENA.RTR" min ||
      fail "chart check with nominals of the normal series"
    cmp -s "$tmp/exact/VORTENA.RTR" "$tmp/normal/VORTENA.RTR" && fail "the normal series changed no nominal"
    ;;
  coating)
    # The two rows put at the ends of their sections of the example.
    python3 - "$root/EXT/VORTENA.ETA" "$tmp/p/P.VORz" <<'PY' || fail "the example's sections not found"
import sys
text = open(sys.argv[1], encoding="utf-8").read()
rows = {"[dimsPARAM]": "00000000500050405= 5    , 405  , 0.02 , 0.01 , 0    ,      ,      ,      ,      ,      ,      ",
        "[dimsPARAM.T]": "00025001400050405=025, 1, 5    ,      , 5    , 405  , 0.02 , 0.01 , 0    , 12   ,      ,"
                         "      ,      ,      ,      ,      ,      ,      ,      "}
lines = text.split("\n")
for section, row in rows.items():
    at = lines.index(section) + 1
    while at < len(lines) and lines[at].strip() and not lines[at].startswith("["):
        at += 1
    lines.insert(at, row)
open(sys.argv[2], "w", encoding="utf-8").write("\n".join(lines))
PY
    prepare_and_run
    report="$tmp/p/\$VORTENA.REZ"
    # Worked from the rows: the coating pair stands coating first; the rows
    # read before it that end at the coated face (5.1 5 -> 1, 5.2 and 15.4
    # 1 -> 5) are taken to its coating 405, and so the report and
    # VORTENA.TTP show them.
    layer_rows=("25.1 405 5" "5.1 405 1" "5.2 1 405" "15.4 1 405")
    report_rows "$report" >"$tmp/rows"
    for want in "${layer_rows[@]}"; do
      grep -q "^$want " "$tmp/rows" || fail "no report row $want: $(tr '\n' ';' <"$tmp/rows")"
    done
    # The record of operation 25: NOP, then both ends as the face 5; each
    # number one blank, six columns, one blank.
    LC_ALL=C grep '("MOD" . PRINTREZ' "$work/VORTENA.DIM" | LC_ALL=C grep -F ' (("NOP" .      25 )' >"$tmp/coat"
    [ "$(wc -l <"$tmp/coat")" -eq 1 ] || fail "$(wc -l <"$tmp/coat") result records of operation 25"
    LC_ALL=C grep -qF '("NR" .       5 )("KR" .       5 )' "$tmp/coat" ||
      fail "the record of operation 25 does not name face 5 at both ends: $(cat "$tmp/coat")"
    # No result record names the coating: the rows taken to it name the
    # face as well.
    LC_ALL=C grep '("MOD" . PRINTREZ' "$work/VORTENA.DIM" | LC_ALL=C grep -F -e '("NR" .     405 )' -e '("KR" .     405 )' &&
      fail "a result record names the coating 405"
    # Their lines of VORTENA.TTP: the operation in columns 1-10, the start
    # and end surface in 25-28 and 29-32, as the technology table has them.
    for want in "${layer_rows[@]}"; do
      read -r op th tk <<<"$want"
      LC_ALL=C awk -v want="$op" -v th="$th" -v tk="$tk" '{ op = substr($0, 1, 10); gsub(/ /, "", op) }
        op == want { n++; if (substr($0, 25, 4) + 0 != th || substr($0, 29, 4) + 0 != tk) bad = 1 }
        END { exit !(n == 1 && !bad) }' "$work/VORTENA.TTP" ||
        fail "the line of $op in VORTENA.TTP is not $th -> $tk: $(LC_ALL=C grep "^ *${op//./\\.} " "$work/VORTENA.TTP")"
    done
    ;;
  *) fail "unknown case" ;;
esac

if [ "$failures" -ne 0 ]; then
  show_kernel_messages "$tmp/p/\$VORTENA.REZ.err" "$tmp"/*/REZ.TXT.err
  exit 1
fi
echo "PASS [$case_name]"
