#!/bin/bash
# The ten shipped example projects end to end: each is copied to a scratch
# project folder and calculated by the workbench's batch mode in every
# calculation mode it must run, each mode in a fresh copy.
#   every example   modes 0 (the technology), 1 (the part outline) and
#                   2 (calculation and operation sketches); the stage-plan
#                   example and the reference example also 3 (stage
#                   synthesis) and 4 (calculation by stages);
#   each run        batch status 0, and the report read by check_report.py:
#                   no message of an error kind, no allowance short of its
#                   Zmin (the kernel's warnings, and the report's own numbers
#                   against the technology table's Zmin);
#   each mode       what it makes: result rows (0, 2, 4), the part block and
#                   the operation blocks of VORTENA.CTR (1, 2), a stage plan
#                   row for every part surface in VORTENA.PLN (3);
#   ETC             the drawing's lengths are closing links of the finishing
#                   cuts: the result table (kernel alone with EXPORTTABLES=1)
#                   against the hand-worked chart fixtures/ETC.chart, summed
#                   in the worst case by check_chart.py of the full
#                   calculation's cases;
#   ETK             its design chain through the chain command's own run
#                   (dim_chain_run): the closing link 1-4 is the worst-case
#                   sum of the three drawing lengths of the example file.
#   every example   looked at in the options window (options_window_look:
#                   shown offscreen and closed with Esc, touching nothing)
#                   and saved: no option value changed, and mode 0 of the
#                   saved copy gives the kernel options file and the report
#                   of mode 0 of the example itself (the date line apart).
#   run_case.sh <example> <path of vortena-z> <path of kernodLIN.exe> <path of dim_chain_run>
#               <path of options_window_look> <this folder> <source root>
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_arguments case_name exe kernel chain_run options_look here root -- "$@"
e2e_start vz_examples_e2e
batch_start "$exe" "$kernel"
example="$root/EXT/VORTENA.$case_name"
check_report="python3 $here/check_report.py"

case "$case_name" in
  ETA | ETP) modes="0 1 2 3 4" ;;
  *) modes="0 1 2" ;;
esac

# The example in mode $1 in the folder $tmp/m$1: sets dir, work and report.
calculate() {
  dir="$tmp/m$1"
  mkdir -p "$dir"
  cp "$example" "$dir/P.VORz"
  batch_run $(($1 + 1)) "$dir" "$dir/"
  work="$dir/VORz.tmp"
  report="$dir/\$VORTENA.REZ"
}

# The operations of the technology, as the contour file numbers its blocks.
operations() {
  LC_ALL=C awk -F'=' '/^\[dimsPARAM\.T\]/ { on = 1; next } /^\[/ { on = 0 }
    on && $1 ~ /^[0-9]+$/ { split($2, f, ","); print f[1] + 0 }' "$example" | sort -n -u
}
# The numbers of the blocks of a contour file (the head line of each).
ctr_blocks() {
  LC_ALL=C awk 'NF >= 3 && $1 ~ /\./ && $2 ~ /\./ && $3 ~ /^-?[0-9]+$/ { print $3 }' "$1"
}

reports=()
for mode in $modes; do
  calculate "$mode"
  m="mode $mode:"
  [ "$status" -eq 0 ] || fail "$m exit status $status"
  expect_file "$report"
  [ -f "$report" ] || continue
  iconv -f CP866 -t UTF-8 "$report" >"$dir/report.utf8"
  case "$mode" in
    0 | 2 | 4) reports+=("$dir/report.utf8:rows") ;;
    *) reports+=("$dir/report.utf8") ;;
  esac
  case "$mode" in
    1 | 2)
      expect_file "$work/VORTENA.CTR"
      blocks=$(ctr_blocks "$work/VORTENA.CTR" | tr '\n' ' ')
      if [ "$mode" = 1 ]; then
        [ "$blocks" = "-1000 " ] || fail "$m VORTENA.CTR blocks '$blocks', expected the part's alone"
      else
        # The part, then the operations in their order, up to the last; an
        # operation whose outline has fewer than four surfaces (a blank of
        # bar stock seen along the axis only) has no block.
        ops=" $(operations | tr '\n' ' ')"
        last=$(operations | tail -1)
        [[ "$blocks" == "-1000 "* && "$blocks" == *" $last " ]] || fail "$m VORTENA.CTR blocks '$blocks'"
        for b in ${blocks#-1000 }; do
          [[ "$ops" == *" $b "* ]] || fail "$m VORTENA.CTR has a block of operation $b, not in the technology"
        done
        [ "$(echo "${blocks#-1000 }" | tr ' ' '\n' | sed '/^$/d' | sort -n -u | tr '\n' ' ')" = "${blocks#-1000 }" ] ||
          fail "$m VORTENA.CTR blocks '$blocks' are not in the order of the operations"
      fi
      ;;
    3)
      expect_file "$work/VORTENA.PLN"
      surfaces=$(LC_ALL=C awk -F'=' '/^\[surfsPARAM\]/ { on = 1; next } /^\[/ { on = 0 }
        on && $1 ~ /^[0-9]+$/ { split($2, f, ","); if (f[1] + 0 != 199) print $1 }' "$example" | sort -n | tr '\n' ' ')
      planned=$(awk '{ print $NF }' "$work/VORTENA.PLN" | sort -n | tr '\n' ' ')
      [ "$planned" = "$surfaces" ] || fail "$m VORTENA.PLN plans surfaces '$planned', the part has '$surfaces'"
      ;;
  esac
  if [ "$case_name" = ETC ] && [ "$mode" = 0 ]; then
    cp -r "$work" "$tmp/rtr"
    put_kernel_options "$tmp/rtr/VORTENA.OPT" EXPORTTABLES=1
    "$tmp/bin/kernodLIN.exe" "$tmp/rtr" REZ.TXT >"$tmp/rtr.stdout" 2>&1 </dev/null
    [ $? -eq 0 ] || fail "the kernel alone with EXPORTTABLES=1"
    python3 "$root/tests/e2e/full_calculation/check_chart.py" "$here/fixtures/ETC.chart" "$tmp/rtr/VORTENA.RTR" min ||
      fail "the chart check of the finishing cuts"
  fi
done

# The reports, all read in one run of the reader.
if [ "${#reports[@]}" -gt 0 ] && ! out=$($check_report "${reports[@]}"); then
  fail "the reports"
  printf '%s\n' "${out//"$tmp"\//}"
fi

# The options window looked at and closed: the project saved afterwards
# calculates as the example does. The report is compared after its work
# folder and its date are made the same.
look="$tmp/look"
mkdir -p "$look"
if ! out=$("$options_look" "$example" "$look/P.VORz" 2>&1); then
  fail "the options window changed the options: ${out//$'\n'/; }"
fi
if [ -f "$look/P.VORz" ]; then
  batch_run 1 "$look" "$look/"
  [ "$status" -eq 0 ] || fail "mode 0 after the options window: exit status $status"
  # Both with their project folder, the date and the time made the same.
  same() { LC_ALL=C sed -E -e "s|$1|@DIR@|g" -e 's/[0-9]{2}[.-][0-9]{2}[.-][0-9]{4}/@DATE@/g' \
    -e 's/[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?/@TIME@/g' "$2"; }
  for f in VORz.tmp/VORTENA.OPT "\$VORTENA.REZ"; do
    if ! diff <(same "$tmp/m0" "$tmp/m0/$f") <(same "$look" "$look/$f") >"$tmp/look.diff"; then
      fail "$f after the options window differs: $(head -6 "$tmp/look.diff" | iconv -f CP866 -t UTF-8 | tr '\n' ' ')"
    fi
  done
fi

if [ "$case_name" = ETK ]; then
  mkdir -p "$tmp/chain"
  cp "$example" "$tmp/chain/P.VORz"
  "$chain_run" "$tmp/chain/P.VORz" "$tmp/chain/VORTENA.REZ" >"$tmp/chain.stdout" 2>&1 </dev/null || fail "design chain: $(cat "$tmp/chain.stdout")"
  iconv -f CP866 -t UTF-8 "$tmp/chain/VORTENA.REZ" >"$tmp/chain/rez.utf8"
  # The worst case of the closing link by hand: the lengths between the
  # faces of the drawing (rows whose nominal is a number), all increasing.
  want=$(LC_ALL=C awk -F'=' '/^\[dimsPARAM\]/ { on = 1; next } /^\[/ { on = 0 }
    on && $1 ~ /^[0-9]+$/ { n = split($2, f, ","); for (i = 1; i <= n; ++i) gsub(/ /, "", f[i])
      if (f[3] ~ /^[0-9.]+$/) { nom += f[3]; es += f[4]; ei += f[5] } }
    END { printf "HOM= %10.3f BO= %+7.3f HO= %+7.3f", nom, es, ei }' "$example")
  want=${want//+0.000/ 0.000}
  got=$(grep -E '^ +Z0 ' "$tmp/chain/rez.utf8" | sed -E 's/^ +Z0 //; s/ +\(.*//')
  [ "$got" = "$want" ] || fail "design chain closing link '$got', by hand '$want'"
  expect_text "$tmp/chain/VORTENA.REZ" " Z0=+F1+F2+F3"
  expect_file "$tmp/chain/VORTENA.CTR"
  expect_file "$tmp/chain/VORTENA.DIM"
fi

if [ "$failures" -ne 0 ]; then
  for mode in $modes; do show_kernel_messages "$tmp/m$mode/\$VORTENA.REZ.err"; done
  exit 1
fi
echo "PASS [$case_name]"
