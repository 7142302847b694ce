#!/bin/bash
# The drawing dimensions of the example shaft placed on the part sketch:
# the shipped example project (DIM_MAKE = 1) run through the workbench's
# batch mode with the calculation mode 1. Checks the exit status and
# "VORTENA.DIM" of the work folder against the golden file (VZ_BLESS=1
# rewrites it), and each record on its own: one record per drawing dimension
# of "VORTENA.TKR" in row order, the fixed start and end of a record, a
# placement for every dimension, its direction code, and no two dimension
# lines of one direction at the same place.
#   run_case.sh <path of vortena-z> <path of kernodLIN.exe> <this folder> <source root>
set -u
case_name=example_shaft_dims
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_arguments exe kernel here root -- "$@"
e2e_start vz_part_dims_e2e
golden_encoding=
batch_start "$exe" "$kernel"
cp "$root/EXT/VORTENA.ETA" "$tmp/p/P.VORz"
grep -q '^DIM_MAKE=1' "$tmp/p/P.VORz" || { fail "the example does not ask for dimensions (DIM_MAKE=1)"; exit 1; }

batch_run 2
expect_status 0
work="$tmp/p/VORz.tmp"
dim="$work/VORTENA.DIM"
if [ ! -f "$dim" ]; then
  fail "no VORz.tmp/VORTENA.DIM"
else
  expect_golden "$dim" example_shaft.VORTENA.DIM
  # The drawing dimensions of the table: lines that begin with two surface
  # numbers; the direction code stands in columns 12 to 14.
  LC_ALL=C awk 'substr($0, 5, 4) ~ /^ *[0-9]+$/ && substr($0, 1, 4) ~ /^ *[0-9]+$/ { print substr($0, 12, 3) + 0 }' \
    "$work/VORTENA.TKR" >"$tmp/dirs"
  LC_ALL=C awk -v dirs="$tmp/dirs" '
    BEGIN { while ((getline d < dirs) > 0) want[++n] = d }
    function val(key,   i, s) {
      i = index($0, "(\"" key "\" . "); if (i == 0) return "?"
      s = substr($0, i + length(key) + 6); sub(/\).*/, "", s); gsub(/^ +| +$/, "", s); return s
    }
    {
      ++k
      if (index($0, "  ((\"NOP\" .   -1000 )(\"DNAME\" . \"") != 1) { print "record " k ": bad start"; bad = 1 }
      if (substr($0, length($0) - 17) != "(\"MOD\" . CONTOUR))") { print "record " k ": bad end"; bad = 1 }
      if (val("IDTTRRAW") + 0 != k) { print "record " k ": row " val("IDTTRRAW"); bad = 1 }
      if (val("METRIX") == "-11111.0") { print "record " k ": not placed"; bad = 1 }
      if (val("DIR") + 0 != want[k]) { print "record " k ": DIR " val("DIR") ", direction " want[k]; bad = 1 }
      place = val("DIR") " " val("ABSMETRIX")
      if (place in seen) { print "record " k ": same place as record " seen[place]; bad = 1 }
      seen[place] = k
    }
    END { if (k != n) { print k " records for " n " drawing dimensions"; bad = 1 }; exit bad }' "$dim" ||
    fail "VORTENA.DIM records do not match the drawing dimensions"
fi
[ "$failures" -eq 0 ] || { show_kernel_messages; exit 1; }
echo "ok"
