#!/bin/bash
# The stage plan of the example shaft through the workbench's batch mode: a
# fresh program directory with the real kernel, the shipped example project,
# run with the calculation mode 3 (the kernel's command 3). Checks the exit
# status, one line of 420 characters per surface of the plan with the row's
# surface in its first and last field, and "VORTENA.PLN" against the golden
# file; VZ_BLESS=1 rewrites it.
#   run_case.sh <path of vortena-z> <path of kernodLIN.exe> <this folder> <source root>
set -u
case_name=example_shaft
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_arguments exe kernel here root -- "$@"
e2e_start vz_stage_plan_e2e
golden_encoding=
batch_start "$exe" "$kernel"
cp "$root/EXT/VORTENA.ETA" "$tmp/p/P.VORz"

batch_run 4
expect_status 0
pln="$tmp/p/VORz.tmp/VORTENA.PLN"
if [ ! -f "$pln" ]; then
  fail "no VORz.tmp/VORTENA.PLN"
else
  expect_golden "$pln" example_shaft.VORTENA.PLN
  # Six surfaces, each a line of 42 fields of 10 characters; field 1 = field 42.
  awk '{ if (length($0) != 420 || substr($0, 1, 10) != substr($0, 411, 10)) bad = 1; n++ }
       END { exit (bad || n != 6) }' "$pln" || fail "VORTENA.PLN lines are not the plan's 420-character rows"
fi
[ "$failures" -eq 0 ] || { show_kernel_messages; exit 1; }
echo "ok"
