#!/bin/bash
# The technological table by stages of the example shaft: the workbench's
# batch calculation in mode 4 (the kernel's command 4) on the shipped example
# with its stage plan, through the real kernel, then the full calculation on
# the table. Two projects: the example as shipped (PLAN_USETTRZAG=0, the blank
# part made from the plan) and the same with PLAN_USETTRZAG=1 (the blank
# part copied from the technology table).
#
# Checked on "VORTENA.TTP" as the run leaves it (golden; the end of the run
# writes the computed lines into it): operation numbers never decrease, every
# base is a surface of the part, and the report holds no message of the
# technology reader. The table as command 4 writes it is rewritten by that
# end of the run, so the same work folder is run once more with the kernel's
# stage-board command (5), which makes the same table and leaves it: there
# its generated lines are 144 characters, and with PLAN_USETTRZAG=1 its first
# lines are the technology table's blank lines, unchanged. Last, a plan
# edited with a surface the part does not have stops with its message and
# leaves no table.
#   run_stage_table_case.sh <path of vortena-z> <path of kernodLIN.exe> <this folder> <source root>
set -u
case_name=example_shaft_stage_table
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_arguments exe kernel here root -- "$@"
e2e_start vz_stage_table_e2e
batch_start "$exe" "$kernel"

# Field 1 (operation) and field 4 (base) of a technology line; a line the
# end of the run marked as not computed starts with "*".
check_numbers() {
  awk -v name="$2" '
    { line = $0; if (substr(line, 1, 1) == "*") line = substr(line, 2) }
    substr(line, 1, 3) == "TO1" || substr(line, 1, 3) == "TO2" { next }
    { op = substr(line, 1, 10) + 0; base = substr(line, 25, 4) + 0
      if (op < last) { print name ": operation " op " after " last; bad = 1 }
      last = op
      if (base < 1 || base > 6) { print name ": base " base " is no surface of the part"; bad = 1 } }
    END { exit bad }' "$1" || fail "$2: operation numbers or bases"
}

# Calculation mode 4 on a copy of the project in $tmp/<name>; sets status.
run_mode4() {
  local name=$1 project=$2 work=$tmp/$1
  mkdir -p "$work"
  cp "$project" "$work/P.VORz"
  batch_run 5 "$work" "$tmp/$name."
}

run_project() {
  local name=$1 project=$2 work=$tmp/$1
  run_mode4 "$name" "$project"
  expect_status 0
  local ttp=$work/VORz.tmp/VORTENA.TTP
  [ -f "$ttp" ] || { fail "$name: no VORz.tmp/VORTENA.TTP"; return; }
  expect_golden "$ttp" "$name.VORTENA.TTP"
  check_numbers "$ttp" "$name"
  # The technology reader takes every line of the table without a message.
  if LC_ALL=C grep -aE '^ T[0-9A-Z]{3} ' "$work/\$VORTENA.REZ" >/dev/null; then
    fail "$name: the technology reader reported on the table"
  fi
  # The same work folder with the stage-board command: the table stays as made.
  local board=$tmp/$name.board
  cp -r "$work/VORz.tmp" "$board"
  rm -f "$board/VORTENA.TTP"
  sed -i 's/^NOVARIL-TM_cmd=.*/NOVARIL-TM_cmd=5/' "$board/VORTENA.OPT"
  "$tmp/bin/kernodLIN.exe" "$board" "$board/board.REZ" >"$tmp/$name.board.out" 2>&1 </dev/null
  [ -f "$board/VORTENA.TTP" ] || { fail "$name: the stage-board run wrote no VORTENA.TTP"; return; }
  board_ttp=$board/VORTENA.TTP
  board_ttr=$board/VORTENA.TTR
}

run_project example_shaft "$root/EXT/VORTENA.ETA"
if [ -n "${board_ttp:-}" ]; then
  awk 'length($0) != 144 { print "line " NR " has " length($0) " characters"; bad = 1 } END { exit bad }' \
    "$board_ttp" || fail "generated lines are not 144 characters"
fi

board_ttp=
sed 's/^PLAN_USETTRZAG=0/PLAN_USETTRZAG=1/' "$root/EXT/VORTENA.ETA" >"$tmp/usettrzag.VORz"
grep -q '^PLAN_USETTRZAG=1' "$tmp/usettrzag.VORz" || fail "the example no longer sets PLAN_USETTRZAG"
run_project example_shaft_usettrzag "$tmp/usettrzag.VORz"
if [ -n "${board_ttp:-}" ]; then
  # The blank operation's lines of the technology table (operation field 0
  # or blank), padded to 255 characters, open the table unchanged.
  awk '{ op = substr($0, 1, 10); gsub(/ /, "", op); if (op != "" && op != "0") exit; printf "%-255s\n", $0 }' \
    "$board_ttr" >"$tmp/blank.expected"
  n=$(wc -l <"$tmp/blank.expected")
  [ "$n" -gt 0 ] || fail "the technology table has no blank lines"
  head -n "$n" "$board_ttp" | cmp -s - "$tmp/blank.expected" || fail "the blank lines were not copied unchanged"
  tail -n +"$((n + 1))" "$board_ttp" |
    awk 'length($0) != 144 { bad = 1 } END { exit bad }' || fail "generated lines are not 144 characters"
fi

# A plan the engineer edited with a row for a surface the part does not
# have: the plan check stops the run and no table is written.
sed '/^0006=:/{p;s/^0006=:/0007=:/;s/          6/          9/g}' "$root/EXT/VORTENA.ETA" >"$tmp/unknown.VORz"
run_mode4 unknown "$tmp/unknown.VORz"
expect_status 40
expect_text "$tmp/unknown/VORz.tmp/VORTENA.ERR" "TPLP В плане этапов поверхность 9, которой нет в детали."
expect_no_file "$tmp/unknown/VORz.tmp/VORTENA.TTP"

if [ "$failures" -ne 0 ]; then
  show_kernel_messages "$tmp"/*/\$VORTENA.REZ.err
  exit 1
fi
echo "ok"
