#!/bin/bash
# One end-to-end case of the technology side: kernodLIN.exe runs from a
# fresh program directory (a copy of the built one) on a copy of a fixture
# work directory. The run goes on to the calculation steps after the
# technology reader, so only what the reader leaves is checked: the printed
# technology table and the messages. VZ_BLESS=1 rewrites the golden files.
#   run_technology_case.sh <case> <program directory of the build> <this folder>
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_arguments case_name bindir here -- "$@"
e2e_start vz_technology_e2e

# The printed technology table: its header and the lines that follow it.
table_of() {
  iconv -f CP866 -t UTF-8 "$1" | awk '/Таблица технологических размеров:/ {on = 1} on && /^ *$/ && seen {exit}
    on {print; seen = 1}' | iconv -f UTF-8 -t CP866
}
# The line number of the first report line that begins with a message code.
line_of_code() { LC_ALL=C grep -n "^ $1 " "$2" | head -1 | cut -d: -f1; }

make_bin "$bindir/kernodLIN.exe"
fixture=$case_name
case "$case_name" in cad_block_*) fixture=operation_order ;; esac
work_from "$fixture"
case "$case_name" in
  cad_block_*)
    # The CAD's mode: every error also goes to VOR_NVX.ERR with a block that
    # names the table row the CAD has to show.
    sed -i 's/^\[NOVARIL-TM\]\r\?$/&\nNOVARILMODE=1/' "$tmp/work/VORTENA.OPT"
    grep -q '^NOVARILMODE=1' "$tmp/work/VORTENA.OPT" || fail "NOVARILMODE not set"
    ;;&
  cad_block_drawing)
    # Drawing row 4 (1 -> 3) made 1 -> 5: surface 5 then ends two drawing dimensions.
    LC_ALL=C sed -i '4s/^   1   3/   1   5/' "$tmp/work/VORTENA.TKR"
    ;;
  cad_block_surface_row)
    # Row 1, the line of surface 1, given a kind the kernel does not know.
    LC_ALL=C sed -i '1s/^       1../       1XX/' "$tmp/work/VORTENA.TKR"
    ;;
esac
run_kernel "$tmp/work" 'REZ.TXT'
rez="$tmp/work/REZ.TXT"
err="$tmp/work/VORTENA.ERR"

case "$case_name" in
  example_shaft | control_card)
    table_of "$rez" >"$tmp/table"
    [ -s "$tmp/table" ] || fail "the report holds no technology table"
    expect_golden "$tmp/table" "$case_name.table"
    LC_ALL=C grep -q '^[TKE][0-9A-Z][0-9A-Z][0-9A-Z] ' "$err" &&
      LC_ALL=C grep '^[TKE][0-9A-Z][0-9A-Z][0-9A-Z] ' "$err" | LC_ALL=C grep -qv '^ESRV' &&
      fail "VORTENA.ERR holds an error of the input"
    ;;
  operation_order)
    # The message names the operation field, column 1, of the line's row 10.
    expect_golden "$err" operation_order.ERR
    ;;
  end_surface)
    expect_text "$rez" "T142 Поверхность 9 (оп. 10) не найдена среди поверхностей чертежа."
    a=$(line_of_code T142 "$rez"); b=$(line_of_code E999 "$rez")
    [ -n "$a" ] && [ -n "$b" ] && [ "$a" -lt "$b" ] || fail "T142 is not followed by E999 in the report"
    expect_text "$err" "E999"
    ;;
  cad_block_technology | cad_block_drawing | cad_block_surface_row)
    # The record of the block: the kind by the message's column, the step of
    # the run (4, the direction's readers), then operation, base, start and
    # end surface and the drawing name (100 characters) of the row: for
    # technology line 10 ("15.2", base 6, 6 -> 4) its own fields; for a
    # drawing row operation -1000 and base -1 and the row's surfaces 1 -> 5.
    blanks=$(printf '%100s' '')
    if [ "$case_name" = cad_block_technology ]; then
      code=T002 x=1 y=10
      record=' (("ERRTYPE" .       3 )("VORSTEP" .       4 )("NOP" .      15 )("BASE" .       6 )("NR" .       6 )("KR" .       4 )'
    elif [ "$case_name" = cad_block_surface_row ]; then
      # The first row, read in the pre-read (step 1): the surface line's end
      # surface 1 and no start surface.
      code=K601 x=3 y=1
      record=' (("ERRTYPE" .       2 )("VORSTEP" .       1 )("NOP" .   -1000 )("BASE" .      -1 )("NR" .       0 )("KR" .       1 )'
    else
      code=K051 x=2 y=4
      record=' (("ERRTYPE" .       2 )("VORSTEP" .       4 )("NOP" .   -1000 )("BASE" .      -1 )("NR" .       1 )("KR" .       5 )'
    fi
    record+="(\"DWGNAME\" . \"$blanks\"))"
    nvx="$tmp/work/VOR_NVX.ERR"
    expect_file "$nvx"
    LC_ALL=C grep -q "^$code " "$nvx" || fail "VOR_NVX.ERR does not name $code"
    expected_block="@@@
$record
==================================
$(printf '   x= %6d\n   y= %6d\n pos= %6d' "$x" "$y" 1)"
    block=$(LC_ALL=C sed -n '/^@@@$/,$p' "$nvx" | head -6)
    [ "$block" = "$expected_block" ] || fail "the CAD block is not the row's:
$block"
    ;;
  *) fail "unknown case" ;;
esac

if [ $failures -ne 0 ]; then
  echo "--- report"; iconv -f CP866 -t UTF-8 "$rez" 2>/dev/null | tail -30
  exit 1
fi
echo "PASS [$case_name]"
