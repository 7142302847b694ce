#!/bin/bash
# One shipped example's board pictures: the example is calculated with its
# operation sketches (mode 2) by the workbench's batch mode, which then builds
# the board and writes every frame as a picture; each picture is checked by
# vz_picture_check from its pixels. The pictures are kept in pictures/<example>
# of the folder the case runs in (the build's), to be looked at.
#   run_case.sh <example> <path of vortena-z> <path of kernodLIN.exe> <path of vz_picture_check> <source root>
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_arguments case_name exe kernel check root -- "$@"
e2e_start vz_board_pictures_e2e
batch_start "$exe" "$kernel"
cp "$root/EXT/VORTENA.$case_name" "$tmp/p/P.VORz"
QT_QPA_PLATFORM=offscreen batch_run 3 "$tmp/p" "$tmp/" --make-ktm-silence --write-ktm-png-silence
[ "$status" -eq 0 ] || fail "batch exit status $status: $(grep -v QStandardPaths "$tmp/stderr" | head -c 600)"
shopt -s nullglob
pictures=("$tmp"/p/P*.png)
[ "${#pictures[@]}" -gt 0 ] || fail "no picture written"
keep="$PWD/pictures/$case_name"
rm -rf "$keep" && mkdir -p "$keep" && [ "${#pictures[@]}" -eq 0 ] || cp "${pictures[@]}" "$keep/"
if [ "${#pictures[@]}" -gt 0 ] && ! "$check" "${pictures[@]}" >"$tmp/check"; then
  fail "pictures: $(grep -c '^FAIL' "$tmp/check") of ${#pictures[@]} fail"
  sed "s|$tmp/||" "$tmp/check"
fi
[ "$failures" -eq 0 ] || exit 1
echo "ok [$case_name]: ${#pictures[@]} pictures"
