#!/bin/bash
# Board pictures on a full disk: an example is calculated and its pictures
# written twice, once on the ordinary disk and once in a small tmpfs that
# holds the project, its work folder and the report but not every picture.
# The second run must fail the picture step with status 60 and the Russian
# reason (the picture and "нет места на диске"), and leave no cut picture
# and no temporary file behind: every picture it kept is byte for byte the
# one the first run wrote. Mounting needs root (as the CI runs).
#   full_disk.sh <example> <path of vortena-z> <path of kernodLIN.exe> <source root>
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_arguments case_name exe kernel root -- "$@"
e2e_start vz_board_pictures_disk
trap 'mountpoint -q "$tmp/d" && umount "$tmp/d"; rm -rf "$tmp"' EXIT
[ "$(id -u)" -eq 0 ] || { echo "FAIL [$case_name]: mounting the small disk needs root"; exit 1; }
batch_start "$exe" "$kernel"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$tmp/d"
cp "$root/EXT/VORTENA.$case_name" "$tmp/p/P.VORz"

# The ordinary disk: the whole run, and what it takes besides the pictures.
batch_run 3 "$tmp/p" "$tmp/p-" --make-ktm-silence --write-ktm-png-silence
[ "$status" -eq 0 ] || { fail "run on the ordinary disk: status $status"; exit 1; }
shopt -s nullglob
whole=("$tmp"/p/P*.png)
[ "${#whole[@]}" -ge 2 ] || { fail "the ordinary run wrote ${#whole[@]} pictures"; exit 1; }
rest_kb=$(du -sk --exclude='*.png' "$tmp/p" | cut -f1)
first_kb=$(( ($(stat -c %s "${whole[0]}") + 4095) / 4096 * 4 ))

# The small disk: room for everything but the pictures, and for one of them at most.
mount -t tmpfs -o size=$((rest_kb + first_kb))k tmpfs "$tmp/d" || { fail "tmpfs not mounted"; exit 1; }
cp "$root/EXT/VORTENA.$case_name" "$tmp/d/P.VORz"
batch_run 3 "$tmp/d" "$tmp/d-" --make-ktm-silence --write-ktm-png-silence
reason=$(grep -v QStandardPaths "$tmp/d-stderr")
[ "$status" -eq 60 ] || fail "status $status on the full disk, 60 expected: $(head -c 600 <<<"$reason")"
grep -q -- '--write-ktm-png-silence' <<<"$reason" || fail "the reason names no step: $reason"
grep -q 'Эскиз не записан: .*«'"$tmp"'/d/P[^»]*\.png»: нет места на диске' <<<"$reason" ||
  fail "the reason does not name the picture and the full disk: $reason"
kept=0
for f in "$tmp"/d/P*.png; do
  kept=$((kept + 1))
  cmp -s "$f" "$tmp/p/$(basename "$f")" || fail "$(basename "$f") is not the whole picture"
done
[ "$kept" -lt "${#whole[@]}" ] || fail "every picture was written on the full disk"
left=$(find "$tmp/d" -maxdepth 1 -name '.*' ! -name . -printf '%f\n')
[ -z "$left" ] || fail "temporary files left behind: $left"
[ "$failures" -eq 0 ] || exit 1
echo "ok [$case_name]: status 60, $kept of ${#whole[@]} pictures kept whole"
