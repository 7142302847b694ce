#!/bin/bash
# One end-to-end case of the kernel's command dispatch: runs kernodLIN.exe
# from a fresh program directory (a copy of the built one) on a copy of a
# fixture work directory with a complete options file as the workbench
# writes it and a small drawing table of two directions.
#
# The golden files hold the head of the report: the version banner, the
# command title and the echo of the options, up to the end of the notes
# (whose last line is "-- конец примечаний --"); what the later steps print
# is not part of them. Dates are normalised; VZ_BLESS=1 rewrites the golden
# files.
#   run_dispatch_case.sh <case> <path of kernodLIN.exe> <this folder>
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../../lib.sh"
e2e_arguments case_name exe here -- "$@"
e2e_start vz_dispatch_e2e
normalise_rules=(-e 's/[0-9]{2}\.[0-9]{2}\.[0-9]{4}/DD.MM.YYYY/g' -e 's/[0-9]{2}:[0-9]{2}(:[0-9]{2})?/hh:mm/g')

make_bin "$exe" kernodLIN.exe

# The run ended normally or through a stopping message (the steps of the
# later libraries that this build does not hold yet stop it), never otherwise.
expect_ordinary_end() { [ "$status" -eq 0 ] || [ "$status" -eq 243 ] || fail "exit status $status"; }
# The drawing table of the fixture is read without a fault.
expect_drawing_read() {
  expect_no_text "$tmp/work/VORTENA.ERR" "E101"
  expect_no_text "$tmp/work/VORTENA.ERR" "K001"
}
# The head of the report up to the notes' last line.
expect_report_head() {
  local file=$1 mark
  mark=$(u866 "-- конец примечаний --")
  [ -f "$file" ] || { fail "missing report ${file#"$tmp"/}"; return; }
  LC_ALL=C grep -qF -- "$mark" "$file" || fail "the report does not reach the end of the notes"
  expect_golden "$file" "$2" "1,/$mark/p"
}

case "$case_name" in
  command_key_out_of_range)
    work_from cmd7
    run_kernel "$tmp/work" rep.txt
    expect_status 243
    expect_text "$tmp/work/VORTENA.ERR" "EOPT"
    ;;
  report_head_calculation_on_stages)
    work_from stages
    run_kernel "$tmp/work" '$VORTENA.REZ'
    expect_ordinary_end
    expect_report_head "$tmp/work/\$VORTENA.REZ" stages.report_head.txt
    expect_drawing_read
    ;;
  report_head_calculation_with_runouts)
    work_from calc
    run_kernel "$tmp/work" '$VORTENA.REZ'
    expect_ordinary_end
    expect_report_head "$tmp/work/\$VORTENA.REZ" calc.report_head.txt
    expect_drawing_read
    ;;
  *)
    fail "unknown case"
    ;;
esac
[ "$failures" -eq 0 ] || { echo "--- stdout:"; head -c 2000 "$tmp/stdout"; echo "--- stderr:"; head -c 2000 "$tmp/stderr"; exit 1; }
echo "ok [$case_name]"
