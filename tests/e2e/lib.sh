# shellcheck shell=bash
# Shared by the end-to-end scripts; each one sources it, then calls
# e2e_start and sets what its outputs need:
#   case_name        the case, named in every failure line
#   here             the script's folder (golden files in $here/expected)
#   normalise_rules  extra sed expressions for the volatile fields of its
#                    outputs (dates, times, tool versions), as -e pairs; the
#                    temporary folder always becomes "@TMP@"
#   text_encoding    the encoding expect_text converts its UTF-8 text to
#                    before looking for it: 866 (the kernel's files, the
#                    default), 1251, or utf8 for no conversion
#   golden_encoding  the encoding of the golden files, converted to UTF-8
#                    for the diff shown on a failure; empty shows it as it is
# VZ_BLESS=1 makes expect_golden rewrite the golden files instead of
# comparing; review the diff before committing them.

normalise_rules=()
text_encoding=866
golden_encoding=CP866

# Names the script's arguments: e2e_arguments <variable>... -- "$@" sets each
# variable to the argument in its place; another count of arguments stops the
# script with its usage.
e2e_arguments() {
  local names=() name
  while [ "$1" != -- ]; do names+=("$1"); shift; done
  shift
  if [ "$#" -ne "${#names[@]}" ]; then
    printf 'usage: %s' "$(basename "$0")"; printf ' <%s>' "${names[@]}"; echo
    exit 2
  fi
  for name in "${names[@]}"; do printf -v "$name" '%s' "$1"; shift; done
}

# A temporary folder for the case ($tmp), removed when the script ends.
e2e_start() {
  tmp=$(mktemp -d "/tmp/$1.XXXXXX")
  trap 'rm -rf "$tmp"' EXIT
  failures=0
}

fail() {
  echo "FAIL [$case_name]: $*"
  failures=$((failures + 1))
}
u866() { printf '%s' "$1" | iconv -f UTF-8 -t CP866; }

# The text in the given encoding (866, 1251; anything else leaves it as it is).
encoded() {
  case "$2" in
    866) u866 "$1" ;;
    1251) printf '%s' "$1" | iconv -f UTF-8 -t CP1251 ;;
    *) printf '%s' "$1" ;;
  esac
}

# A program directory in $tmp/bin: the program under the given name and a
# copy of the build's data folder (by default the one beside the program).
make_bin() {
  local program=$1 name=${2:-$(basename "$1")} data=${3:-$(dirname "$1")/EXT}
  mkdir -p "$tmp/bin/EXT"
  cp "$program" "$tmp/bin/$name"
  cp -r "$data/." "$tmp/bin/EXT/"
}

# HOME, the configuration folder and the temporary folder of the programs
# in $tmp, so that a run reads and writes nothing of the user's; and the
# project folder $tmp/p.
private_home() {
  export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/cfg" TMPDIR="$tmp/tmp"
  mkdir -p "$HOME" "$TMPDIR" "$tmp/p"
}

# The set-up of a batch run: private_home and a program directory with the
# workbench (the first argument) and the real kernel (the second).
batch_start() {
  private_home
  make_bin "$1" vortena-z
  cp "$2" "$tmp/bin/kernodLIN.exe"
}

# The project P.VORz of the folder (by default $tmp/p), prepared and
# calculated by the workbench's batch mode with the given
# --exec-kernod-silence value, from that folder; its output goes to
# <prefix>stdout and <prefix>stderr (by default $tmp/). Any further
# arguments follow those two of the workbench (the pictures and documents
# to write after the calculation). Sets status; the work folder it leaves is
# VORz.tmp of the project's folder.
batch_run() {
  local silence=$1 folder=${2:-$tmp/p} out=${3:-$tmp/}
  shift $(($# < 3 ? $# : 3))
  (cd "$folder" && "$tmp/bin/vortena-z" --load-prepare-tkr-ttr="$folder/P.VORz" --exec-kernod-silence="$silence" \
    "$@" >"${out}stdout" 2>"${out}stderr" </dev/null)
  status=$?
}

# The kernel of $tmp/bin with the given arguments, its output in $tmp/stdout
# and $tmp/stderr. Sets status.
run_kernel() {
  "$tmp/bin/kernodLIN.exe" "$@" >"$tmp/stdout" 2>"$tmp/stderr" </dev/null
  status=$?
}

# The work folder $tmp/work with a copy of the fixture folder $here/fixtures/<name>.
work_from() { mkdir -p "$tmp/work"; cp -r "$here/fixtures/$1/." "$tmp/work/"; }

# For a failed case: the last kernel messages of the message files given (by
# default the batch run's), converted to UTF-8.
show_kernel_messages() {
  local file
  echo "--- kernel messages:"
  for file in "${@:-$tmp/p/\$VORTENA.REZ.err}"; do
    [ -f "$file" ] && iconv -f cp866 -t utf-8 "$file" | tail -5
  done
  return 0
}

# Puts each KEY=VALUE given at the head of section [OPTIONS] of a kernel
# options file, in place of the key's own line.
put_kernel_options() {
  local file=$1 opt
  shift
  for opt in "$@"; do
    LC_ALL=C sed -i -e "/^${opt%%=*}=/d" -e "s/^\[OPTIONS\]\$/[OPTIONS]\n$opt/" "$file"
  done
}

# The kernel alone on a copy of the work folder $work, with the given option
# lines added to the OPTIONS section of VORTENA.OPT; the copy is $tmp/<name>,
# its report REZ.TXT there and REZ.utf8 beside it in UTF-8.
run_kernel_with() {
  local name=$1
  shift
  rm -rf "${tmp:?}/$name"
  cp -r "$work" "$tmp/$name"
  put_kernel_options "$tmp/$name/VORTENA.OPT" "$@"
  "$tmp/bin/kernodLIN.exe" "$tmp/$name" REZ.TXT >"$tmp/$name.stdout" 2>&1 </dev/null
  status=$?
  expect_status 0
  iconv -f CP866 -t UTF-8 "$tmp/$name/REZ.TXT" >"$tmp/$name/REZ.utf8"
}

expect_status() { [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"; }
expect_file() { [ -f "$1" ] || fail "missing file ${1#"$tmp"/}"; }
expect_no_file() { [ ! -e "$1" ] || fail "unexpected file ${1#"$tmp"/}"; }
# The file holds the text (given in UTF-8; the third argument overrides
# text_encoding).
expect_text() {
  LC_ALL=C grep -qF -- "$(encoded "$2" "${3:-$text_encoding}")" "$1" 2>/dev/null ||
    fail "${1#"$tmp"/} does not hold: $2"
}
# The file does not hold the text; a missing file holds nothing.
expect_no_text() {
  ! LC_ALL=C grep -qF -- "$(encoded "$2" "$text_encoding")" "$1" 2>/dev/null || fail "${1#"$tmp"/} holds: $2"
}

normalise() { LC_ALL=C sed -E -e "s|$tmp|@TMP@|g" "${normalise_rules[@]}" "$1"; }

# Compares the normalised file (or the part of it that the sed address in the
# third argument prints) with the golden file expected/<name>.
expect_golden() {
  local file=$1 name=$2 range=${3:-}
  local golden=$here/expected/$name got=$tmp/golden.got
  if [ -n "$range" ]; then normalise "$file" | LC_ALL=C sed -n "$range" >"$got"; else normalise "$file" >"$got"; fi
  if [ "${VZ_BLESS:-0}" = 1 ]; then
    mkdir -p "$here/expected"
    cp "$got" "$golden"
    echo "blessed $name"
    return
  fi
  cmp -s "$got" "$golden" && return
  fail "${file#"$tmp"/} differs from expected/$name"
  if [ -n "$golden_encoding" ]; then
    diff <(iconv -f "$golden_encoding" -t UTF-8 "$golden") <(iconv -f "$golden_encoding" -t UTF-8 "$got") | head -30
  else
    diff "$golden" "$got" | head -30
  fi
}
