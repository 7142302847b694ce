#!/bin/bash
# Every term of the example shaft's allowances, end to end: the shipped
# example is prepared by the workbench's batch mode, then the real kernel
# calculates the prepared work folder with the result table file switched on,
# and check_allowances.py compares each allowance's Zmin and wZ (and the W398
# messages) with values worked out by hand from the technology table.
#   maxmin   the chains summed by the max-min method (LGAUSS as shipped, 5);
#   prob     every chain of two or more members summed probabilistically
#            (LGAUSS=2);
#   short    the given minima of face 1 in 5.1 (1.2) and of cylinder 2 in
#            15.1 (0.8) raised above what the chains leave: W398 names both,
#            with the hand-worked Zmin, Zmin + wZ and minimum; with ZCHEME=1
#            the diameter's minimum counts on one side (0.4).
#   run_case.sh <case> <path of vortena-z> <path of kernodLIN.exe> <this folder> <source root>
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_arguments case_name exe kernel here root -- "$@"
e2e_start vz_allowance_terms_e2e
batch_start "$exe" "$kernel"
check="python3 $here/check_allowances.py"
# The given minima of the example's technology table, by the dimension that
# removes the allowance (the names of check_allowances.py).
minima=(L3=0.5 L4=0.5 L5=0.5 L6=0.15 L7=0.3 D3=1.0 D4=1.0 D5=0.3 D6=0.3 D7=0.1)

cp "$root/EXT/VORTENA.ETA" "$tmp/p/P.VORz"
batch_run 1
expect_status 0
work="$tmp/p/VORz.tmp"


# Sets the given minimum of the technology line of operation $2 in the work
# folder's VORTENA.TTR to $3: the allowance field follows the grade field.
set_minimum() {
  python3 - "$work/VORTENA.TTR" "$1" "$2" <<'PY' || fail "no technology line of operation $1"
import sys
path, op, value = sys.argv[1], sys.argv[2], sys.argv[3]
lines = open(path, encoding="cp866").read().split("\n")
hits = [i for i, l in enumerate(lines) if l[:10].strip() == op]
if len(hits) != 1:
    sys.exit(1)
line = lines[hits[0]]
start = 63  # the allowance field: 11 characters from column 64
lines[hits[0]] = line[:start] + value.ljust(11) + line[start + 11:]
open(path, "w", encoding="cp866").write("\n".join(lines))
PY
}

case "$case_name" in
  maxmin)
    run_kernel_with maxmin EXPORTTABLES=1
    $check maxmin "$tmp/maxmin/VORTENA.RTR" "$tmp/maxmin/REZ.utf8" "${minima[@]}" || fail "allowances of the max-min sums"
    ;;
  prob)
    run_kernel_with prob EXPORTTABLES=1 LGAUSS=2
    $check prob "$tmp/prob/VORTENA.RTR" "$tmp/prob/REZ.utf8" "${minima[@]}" || fail "allowances of the probabilistic sums"
    ;;
  short)
    set_minimum 5.1 1.2
    set_minimum 15.1 0.8
    raised=("${minima[@]}" L3=1.2 D5=0.8)
    run_kernel_with short EXPORTTABLES=1
    $check maxmin "$tmp/short/VORTENA.RTR" "$tmp/short/REZ.utf8" "${raised[@]}" || fail "W398 of the raised minima"
    run_kernel_with one_side EXPORTTABLES=1 ZCHEME=1
    $check maxmin "$tmp/one_side/VORTENA.RTR" "$tmp/one_side/REZ.utf8" "${raised[@]}" ZCHEME=1 ||
      fail "W398 of the raised minima, diameters' minima on one side"
    ;;
  *) fail "unknown case" ;;
esac

if [ "$failures" -ne 0 ]; then
  show_kernel_messages "$tmp/p/\$VORTENA.REZ.err" "$tmp"/*/REZ.TXT.err
  exit 1
fi
echo "PASS [$case_name]"
