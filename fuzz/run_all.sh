#!/usr/bin/env bash
# Runs every libFuzzer harness of fuzz/ for a while, each seeded from the
# shipped examples and data. The build folder must have been configured with
# clang and -DVZ_FUZZ=ON and built (target vz_fuzzers).
#   fuzz/run_all.sh <build folder> [seconds per harness, default 20]
# Corpora grow in <build folder>/fuzz/corpus/<harness>; a crash leaves its
# input as <build folder>/fuzz/crash-* and makes the script end with status 1.
set -u
build=$(cd "$1" && pwd)
seconds=${2:-20}
src=$(cd "$(dirname "$0")/.." && pwd)
out="$build/fuzz"
status=0

seed() {  # seed <harness> <file>...
  local corpus="$out/corpus/$1"
  shift
  mkdir -p "$corpus"
  for f in "$@"; do
    [ -f "$f" ] && cp "$f" "$corpus/$(basename "$(dirname "$f")")_$(basename "$f")"
  done
}

seed project_ini_fuzz "$src"/EXT/VORTENA.ET* "$src"/EXT/VORTENA_VORz-u.INI "$src"/workbench/model/tests/data/*.VORz
seed project_open_fuzz "$src"/EXT/VORTENA.ET* "$src"/EXT/VORTENA_VORz-u.INI "$src"/workbench/model/tests/data/*.VORz \
  "$src"/tests/e2e/workbench/fixtures/*.VORz
seed vork_convert_fuzz "$src"/workbench/model/tests/data/*.VORk "$src"/tests/e2e/workbench/fixtures/*.VORk
seed kernel_options_fuzz "$src"/tests/e2e/*/fixtures/*/VORTENA.OPT "$src"/fuzz/seeds/kernel_options/*
seed dbf_table_fuzz "$build"/bin/EXT/*.DBF
seed free_format_fuzz "$src"/fuzz/seeds/free_format/*
seed contour_file_fuzz "$src"/tests/e2e/part_outline/expected/*.CTR
seed stage_files_fuzz "$src"/workbench/model/tests/data/*.PLN "$src"/workbench/model/tests/data/*.TTP \
  "$src"/workbench/runs/tests/data/prep/golden/VORTENA.PLN
seed office_readers_fuzz "$src"/fuzz/seeds/office/*

for h in project_ini_fuzz project_open_fuzz vork_convert_fuzz kernel_options_fuzz dbf_table_fuzz free_format_fuzz \
  contour_file_fuzz stage_files_fuzz office_readers_fuzz; do
  echo "== $h ($seconds s)"
  (cd "$out" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "./$h" -max_total_time="$seconds" -max_len=65536 -timeout=10 -print_final_stats=1 "corpus/$h" \
    >"$out/$h.log" 2>&1) || { status=1; echo "   FAILED: see $out/$h.log"; }
  grep -E "^stat::number_of_executed_units|^Done|ERROR: |SUMMARY" "$out/$h.log" | sed 's/^/   /'
done
exit $status
