#!/bin/bash
# The part outline of the example shaft through the workbench's batch mode:
# a fresh program directory with the real kernel, the shipped example project
# with the contour "-6,1,2,3,4,5" (axis, left face, the two shafts with the
# step face between them, right face), run with the calculation mode 1.
# Checks the exit status and "VORTENA.CTR" of the work folder against the
# golden file; VZ_BLESS=1 rewrites it.
#   run_case.sh <path of vortena-z> <path of kernodLIN.exe> <this folder> <source root>
set -u
case_name=example_shaft
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_arguments exe kernel here root -- "$@"
e2e_start vz_outline_e2e
golden_encoding=
batch_start "$exe" "$kernel"
sed -e 's/^CONTOUR_SEQ0=.*/CONTOUR_SEQ0=-6,1,2,3,4,5/' "$root/EXT/VORTENA.ETA" >"$tmp/p/P.VORz"
grep -q '^CONTOUR_SEQ0=-6,1,2,3,4,5' "$tmp/p/P.VORz" || { fail "the example has no CONTOUR_SEQ0 key"; exit 1; }

batch_run 2
expect_status 0
ctr="$tmp/p/VORz.tmp/VORTENA.CTR"
if [ ! -f "$ctr" ]; then
  fail "no VORz.tmp/VORTENA.CTR"
else
  expect_golden "$ctr" example_shaft.VORTENA.CTR
  # Every line reads back as numbers: the header's 4, each surface line's 11.
  awk 'NR == 1 { if (NF != 4) bad = 1; n = $4; next } { if (NF != 11) bad = 1; lines++ }
       END { exit (bad || lines != n) }' "$ctr" || fail "VORTENA.CTR lines do not read back as one block"
fi
[ "$failures" -eq 0 ] || { show_kernel_messages; exit 1; }
echo "ok"
