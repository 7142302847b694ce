#!/bin/bash
# The part outline of the example shaft through the workbench's batch mode:
# a fresh program directory with the real kernel, the shipped example project
# with the contour "-6,1,2,3,4,5" (axis, left face, the two shafts with the
# step face between them, right face), run with the calculation mode 1.
# Checks the exit status and "VORTENA.CTR" of the work folder against the
# golden file; VZ_BLESS=1 rewrites it.
#   run_case.sh <path of vortena-z> <path of kernodLIN.exe> <this folder> <source root>
set -u
exe=$1
kernel=$2
here=$3
root=$4
tmp=$(mktemp -d /tmp/vz_outline_e2e.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/cfg" TMPDIR="$tmp/tmp"
mkdir -p "$HOME" "$TMPDIR" "$tmp/p" "$tmp/bin/EXT"
cp "$exe" "$tmp/bin/vortena-z"
cp -r "$(dirname "$exe")/EXT/." "$tmp/bin/EXT/"
cp "$kernel" "$tmp/bin/kernodLIN.exe"
sed -e 's/^CONTOUR_SEQ0=.*/CONTOUR_SEQ0=-6,1,2,3,4,5/' "$root/EXT/VORTENA.ETA" >"$tmp/p/P.VORz"
grep -q '^CONTOUR_SEQ0=-6,1,2,3,4,5' "$tmp/p/P.VORz" || { echo "FAIL: the example has no CONTOUR_SEQ0 key"; exit 1; }

(cd "$tmp/p" && "$tmp/bin/vortena-z" --load-prepare-tkr-ttr="$tmp/p/P.VORz" --exec-kernod-silence=2 \
  >"$tmp/stdout" 2>"$tmp/stderr" </dev/null)
status=$?
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
ctr="$tmp/p/VORz.tmp/VORTENA.CTR"
golden="$here/expected/example_shaft.VORTENA.CTR"
if [ ! -f "$ctr" ]; then
  fail "no VORz.tmp/VORTENA.CTR"
elif [ "${VZ_BLESS:-0}" = 1 ]; then
  cp "$ctr" "$golden"; echo "blessed example_shaft.VORTENA.CTR"
else
  cmp -s "$ctr" "$golden" || { fail "VORTENA.CTR differs from the golden file"; diff "$golden" "$ctr" | head -20; }
  # Every line reads back as numbers: the header's 4, each surface line's 11.
  awk 'NR == 1 { if (NF != 4) bad = 1; n = $4; next } { if (NF != 11) bad = 1; lines++ }
       END { exit (bad || lines != n) }' "$ctr" || fail "VORTENA.CTR lines do not read back as one block"
fi
if [ "$failures" -ne 0 ]; then
  echo "--- kernel messages:"; [ -f "$tmp/p/\$VORTENA.REZ.err" ] && iconv -f cp866 -t utf-8 "$tmp/p/\$VORTENA.REZ.err" | tail -5
  exit 1
fi
echo "ok"
