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
work_from "$case_name"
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
  *) fail "unknown case" ;;
esac

if [ $failures -ne 0 ]; then
  echo "--- report"; iconv -f CP866 -t UTF-8 "$rez" 2>/dev/null | tail -30
  exit 1
fi
echo "PASS [$case_name]"
