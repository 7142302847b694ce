#!/bin/bash
# The runout calculation of a turned part whose blank has several lines:
# fixtures/turned_part_blank_rows.VORz is the stepped shaft of
# turned_part.VORz (radial runout 2 - 4, face runout 2 - 5, a control card in
# operation 15) with a blank of four lines 1 - 5, 6 - 2, 6 - 4 and 1 - 3, none
# with a runout base, and no base of the blank fixed by the options. The
# workbench prepares and calculates it; then the kernel runs alone on the
# prepared work folder with PRINBIEN=1 and PRINEQV=1. Checked:
#   - both runs end with status 0 and the runout pass runs to its end without
#     an error message;
#   - the runout pass of the report from its title to its end (golden);
#   - the blank's runout records of VORTENA.DIM, worked out from VORTENA.TTR:
#     one per blank line, each naming the line it measures (the end surface
#     of line IDTTRRAW is its KR), every base a surface of the blank, and the
#     bases one tree hanging from one root surface.
# VZ_BLESS=1 rewrites the golden file.
#   run_blank_rows_case.sh <path of vortena-z> <path of kernodLIN.exe> <this folder>
set -u
case_name=blank_rows
exe=$1
kernel=$2
here=$3
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_start vz_runouts_blank_e2e
batch_start "$exe" "$kernel"
cp "$here/fixtures/turned_part_blank_rows.VORz" "$tmp/p/P.VORz"

batch_run 1
expect_status 0
work="$tmp/p/VORz.tmp"
for f in VORTENA.OPT VORTENA.TKR VORTENA.TTR; do expect_file "$work/$f"; done

put_kernel_options "$work/VORTENA.OPT" PRINBIEN=1 PRINEQV=1
run_kernel "$work" REZ.TXT
expect_status 0
rez="$work/REZ.TXT"
expect_file "$rez"
expect_no_text "$rez" "ESRV"
expect_text "$rez" "Предварительный расчет биений закончен"
# No error message anywhere in the run (warnings W... are allowed).
errors=$(LC_ALL=C grep -E '^ [A-Z][0-9A-Z]{3}(\.[0-9]+)? ' "$rez" | LC_ALL=C grep -v '^ W' | head -3)
[ -z "$errors" ] || fail "error messages in the report: $(printf '%s' "$errors" | iconv -f CP866 -t UTF-8)"

expect_golden "$rez" turned_part_blank_rows.runout_pass \
  "/$(u866 'Предварительный расчет биений')\$/,/$(u866 'Предварительный расчет биений закончен')/p"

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

if [ $failures -ne 0 ]; then
  echo "--- report"
  iconv -f CP866 -t UTF-8 "$rez" 2>/dev/null | tail -40
  exit 1
fi
echo "PASS [$case_name]"
