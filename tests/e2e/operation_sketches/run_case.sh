#!/bin/bash
# The operation sketches of the example shaft. First the workbench's batch
# mode with the calculation mode 2 (calculation and sketches) on the shipped
# example project (its blank is a stepped forging: both diameters and the
# step face between them, so every operation's contour closes). Checks
# "VORTENA.CTR" (the part block, then one block per operation in the
# technology's order, the surfaces each operation machines marked 25, 29 on
# their mirrored copies, none in the first operation), the temporary contour
# file, the dimension blocks of the operations in "VORTENA.DIM", and every
# block read back by the workbench's readers. Then the kernel directly on that
# work folder with PSEUDOGRAPHICS = 1 and CONTOUR_DRAW = 1: the report holds
# the part drawing and one operation sketch per operation, each bracketed by
# the drawing marks, with rows of one width. Golden files: the two sketch
# files and the drawings (runs of blanks and repeated rows counted, so that
# the golden stays small); VZ_BLESS=1 rewrites them.
#   run_case.sh <vortena-z> <kernodLIN.exe> <contour_blocks_read> <this folder> <source root>
set -u
case_name=example_shaft_sketches
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_arguments exe kernel reader here root -- "$@"
e2e_start vz_operation_sketches_e2e
golden_encoding=
batch_start "$exe" "$kernel"
cp "$root/EXT/VORTENA.ETA" "$tmp/p/P.VORz"

batch_run 3
expect_status 0
work="$tmp/p/VORz.tmp"
ctr="$work/VORTENA.CTR"
dim="$work/VORTENA.DIM"
report() { show_kernel_messages; exit 1; }
[ -f "$ctr" ] && [ -f "$dim" ] || { fail "no VORz.tmp/VORTENA.CTR or VORTENA.DIM"; report; }
expect_file "$work/VORTENA-1.TMP"
expect_golden "$ctr" example_shaft.VORTENA.CTR
expect_golden "$dim" example_shaft.VORTENA.DIM

# The technology's operations in order and what each machines (the end
# surfaces of its rows), from the project's technological table.
awk -F'=' '/^\[dimsPARAM\.T\]/ { on = 1; next } /^\[/ { on = 0 }
  on && $1 ~ /^[0-9]+$/ { split($2, f, ","); op = f[1] + 0; gsub(/ /, "", f[6])
    if (!(op in seen)) { seen[op] = 1; order[++n] = op }
    tk[op] = tk[op] " " f[6] }
  END { for (i = 1; i <= n; i++) print order[i], (i == 1 ? "" : tk[order[i]]) }' "$tmp/p/P.VORz" >"$tmp/ops"
awk 'NF == 4 { print $3 }' "$ctr" | tr '\n' ' ' >"$tmp/blocks"
want="-1000 $(awk '{ printf "%s ", $1 }' "$tmp/ops")"
[ "$(cat "$tmp/blocks")" = "$want" ] || fail "VORTENA.CTR blocks: $(cat "$tmp/blocks"), expected $want"
# Machined marks: in each operation block exactly the surfaces its rows end
# on carry attribute 25 (an axis 9, never bold; 4 more on a mirrored copy);
# other lines carry no mark.
awk -v ops="$tmp/ops" '
  BEGIN { while ((getline l < ops) > 0) { n = split(l, f, " "); for (i = 2; i <= n; i++) m[f[1] " " f[i]] = 1 } }
  NF == 4 { op = $3; next }
  op != -1000 {
    machined = (m[op " " $1] == 1); a = $5 + 0; want = ($4 == 4 ? 9 : 25) + 4 * (int(a / 4) % 2)
    if (machined && a != want) { print "op " op " surface " $1 ": attribute " a; bad = 1 }
    if (!machined && int(a / 8) % 2 == 1) { print "op " op " surface " $1 ": marked " a; bad = 1 }
  }
  END { exit bad }' "$ctr" || fail "machined marks of VORTENA.CTR"
# The progress line of each operation in the message file, its number in
# five columns.
while read -r op _; do
  if [ "$op" -eq 0 ]; then expect_text "$tmp/p/\$VORTENA.REZ.err" "Контур заготовки: оп.    0"
  else expect_text "$tmp/p/\$VORTENA.REZ.err" "Контур операции: оп.$(printf '%5d' "$op")"; fi
done <"$tmp/ops"
# The dimension file: the drawing's block, then the blocks of the operations.
dim_blocks=$(sed -E 's/^ *\(\("NOP" \. +(-?[0-9]+) .*/\1/' "$dim" | uniq | tr '\n' ' ')
[ "$dim_blocks" = "$want" ] || fail "VORTENA.DIM blocks: $dim_blocks, expected $want"

# Every block read back by the workbench's readers, against the files' text.
if "$reader" "$ctr" "$dim" >"$tmp/read" 2>"$tmp/read.err"; then
  awk 'NF == 4 { if (s != "") print s; s = "CTR " $3 " " $4 ":"; next } { s = s " " $1 "/" $3 "/" $5 }
       END { print s }' "$ctr" >"$tmp/want.read"
  sed -E 's/^ *\(\("NOP" \. +(-?[0-9]+) .*/\1/' "$dim" | uniq -c | awk '{ print "DIM " $2 " " $1 }' >>"$tmp/want.read"
  cmp -s "$tmp/read" "$tmp/want.read" || { fail "the readers' blocks differ from the files"; diff "$tmp/want.read" "$tmp/read" | head; }
else
  fail "the workbench's readers refused the files: $(cat "$tmp/read.err")"
fi

# The kernel again with the text drawings on.
sed -i -e 's/^\[OPTIONS\]$/[OPTIONS]\nPSEUDOGRAPHICS=1/' -e 's/^\[NOVARIL-TM\]$/[NOVARIL-TM]\nCONTOUR_DRAW=1/' \
  "$work/VORTENA.OPT"
run_kernel "$work" "$work/sketches.REZ"
expect_status 0
rez="$work/sketches.REZ"
expect_text "$rez" " Эскиз ДЕТАЛИ"
for op in $(awk '{ print $1 }' "$tmp/ops"); do expect_text "$rez" " Операционный эскиз:(оп.$op)"; done
# Each drawing: a title, "@-1", rows of one width, "@0".
LC_ALL=C awk '
  /^ @-1/ { if (inside) bad = 1; inside = 1; w = -1; rows = 0; n++; next }
  /^ @0$/ { if (!inside || rows == 0) bad = 1; inside = 0; next }
  inside { if (w < 0) w = length($0); if (length($0) != w) bad = 1; rows++ }
  END { exit (bad || inside || n != want) }' want=$(($(wc -l <"$tmp/ops") + 1)) "$rez" ||
  fail "the drawings of the report are not bracketed rows of one width"
# The drawings, each run of 4 or more equal characters written once and
# counted as {n}, each repeated row as *n
# (counted on the report's single-byte characters, shown in UTF-8).
LC_ALL=C sed -n "/^ $(u866 'Эскиз ДЕТАЛИ')\$/,\$p" "$rez" | tac | LC_ALL=C sed -n '/^ @0$/,$p' | tac |
  LC_ALL=C awk '{ out = ""; n = length($0)
    for (i = 1; i <= n; i = j) { c = substr($0, i, 1); for (j = i + 1; j <= n && substr($0, j, 1) == c; j++);
      out = out (j - i >= 4 ? c "{" (j - i) "}" : substr($0, i, j - i)) }
    if (NR > 1 && out == prev) { k++; next }
    if (NR > 1) print prev (k > 1 ? " *" k : ""); prev = out; k = 1 }
    END { print prev (k > 1 ? " *" k : "") }' | iconv -f CP866 -t UTF-8 >"$tmp/drawings"
expect_golden "$tmp/drawings" example_shaft.drawings.txt

[ "$failures" -ne 0 ] && report
echo "ok"
