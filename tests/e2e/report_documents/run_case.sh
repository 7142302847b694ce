#!/bin/bash
# One shipped example's report documents through the office program:
#   run_case.sh <example> <path of vortena-z> <path of kernodLIN.exe> <source root>
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_arguments case_name exe kernel root -- "$@"
e2e_start vz_report_documents_e2e
command -v soffice >/dev/null || fail "the office program (soffice) is not installed: run scripts/test.sh"
command -v pdftotext >/dev/null || fail "pdftotext (poppler-utils) is not installed: run scripts/test.sh"
[ "$failures" -eq 0 ] || exit 1
batch_start "$exe" "$kernel"
cp "$root/EXT/VORTENA.$case_name" "$tmp/p/P.VORz"
QT_QPA_PLATFORM=offscreen batch_run 1 "$tmp/p" "$tmp/" --make-ktm-silence --write-ktm-png-silence \
  --write-odt-rez-png-silence
[ "$status" -eq 0 ] || fail "batch exit status $status: $(grep -v QStandardPaths "$tmp/stderr" | head -c 600)"
for doc in P.odt P.rtf; do
  [ -s "$tmp/p/$doc" ] || { fail "$doc not written"; continue; }
  mkdir -p "$tmp/pdf-$doc"
  # A profile of its own, so that conversions running at once do not refuse each other.
  soffice -env:UserInstallation="file://$tmp/office-profile" --headless --convert-to pdf \
    --outdir "$tmp/pdf-$doc" "$tmp/p/$doc" >"$tmp/soffice.log" 2>&1 ||
    { fail "$doc: the office program did not convert it: $(head -c 300 "$tmp/soffice.log")"; continue; }
  pdftotext -layout "$tmp/pdf-$doc/P.pdf" "$tmp/$doc.txt" || { fail "$doc: pdftotext failed"; continue; }
  python3 "$here/check_lines.py" "$tmp/p/\$VORTENA.REZ" "$tmp/$doc.txt" >"$tmp/check" ||
    fail "$doc: report lines wrapped: $(head -c 1200 "$tmp/check")"
done
[ "$failures" -eq 0 ] || exit 1
echo "ok [$case_name]: the documents keep every wide report line whole"
