#!/usr/bin/env bash
# Runs every libFuzzer harness of fuzz/ for a while, each seeded from the
# shipped examples, the test data and fuzz/seeds/<name> (the harness without
# "_fuzz"). The build folder must have been configured with clang and
# -DVZ_FUZZ=ON and built (target vz_fuzzers).
#   fuzz/run_all.sh <build folder> [seconds per harness, default 20] [harnesses at a time, default 1] [harness...]
# Harnesses named after the first three arguments are the only ones run.
# Corpora grow in <build folder>/fuzz/corpus/<harness>; a crash leaves its
# input as <build folder>/fuzz/crash-* (or leak-*, timeout-*, oom-*) and makes
# the script end with status 1.
set -u
build=$(cd "$1" && pwd)
seconds=${2:-20}
jobs=${3:-1}
shift $(($# < 3 ? $# : 3))
src=$(cd "$(dirname "$0")/.." && pwd)
out="$build/fuzz"
status=0

seed() {  # seed <harness> <file>...; fuzz/seeds/<harness without _fuzz> is always taken
  local h=$1 corpus="$out/corpus/$1"
  shift
  mkdir -p "$corpus"
  for f in "$@" "$src"/fuzz/seeds/"${h%_fuzz}"/*; do
    [ -f "$f" ] || continue
    # Named by its path, so that like-named files of two cases both stay.
    local name=${f#"$src"/}
    name=${name#"$build"/}
    cp "$f" "$corpus/${name//\//_}"
  done
}

e2e="$src/tests/e2e"
projects=("$src"/EXT/VORTENA.ET* "$src"/EXT/VORTENA_VORz-u.INI "$src"/workbench/*/tests/data/*.VORz "$e2e"/*/fixtures/*.VORz)
drawings=("$e2e"/*/fixtures/*/VORTENA.TKR "$e2e"/*/*/fixtures/*/VORTENA.TKR "$e2e"/*/expected/*.TKR
  "$src"/kernel/*/tests/data/*.TKR "$src"/kernel/*/tests/data/*/*.TKR "$src"/workbench/runs/tests/data/prep/golden/VORTENA.TKR)
technologies=("$e2e"/*/fixtures/*/VORTENA.TTR "$e2e"/*/expected/*.TTR "$e2e"/*/expected/*.TTP "$src"/kernel/*/tests/data/*/*.TTR
  "$src"/workbench/model/tests/data/*.TTP "$src"/workbench/runs/tests/data/prep/golden/VORTENA.TTR)
plans=("$e2e"/*/expected/*.PLN "$src"/workbench/model/tests/data/*.PLN "$src"/workbench/runs/tests/data/prep/golden/VORTENA.PLN)
contours=("$e2e"/*/expected/*.CTR "$e2e"/*/expected/*.LTR "$src"/workbench/*/tests/data/*.CTR "$src"/workbench/*/ui/tests/data/*.CTR
  "$src"/workbench/*/tests/data/*/*.CTR)
dims=("$e2e"/*/expected/*.DIM "$src"/workbench/*/tests/data/*.DIM "$src"/workbench/*/ui/tests/data/*.DIM
  "$src"/workbench/*/tests/data/*/*.DIM)
graphs=("$e2e"/*/expected/*.GV*)
reports=("$e2e"/*/expected/*.REZ "$src"/workbench/runs/ui/tests/data/*.REZ)

seed project_ini_fuzz "${projects[@]}"
seed project_open_fuzz "${projects[@]}"
seed vork_convert_fuzz "$src"/workbench/model/tests/data/*.VORk "$e2e"/workbench/fixtures/*.VORk
seed kernel_options_fuzz "$e2e"/*/fixtures/*/VORTENA.OPT "$e2e"/*/*/fixtures/*/VORTENA.OPT "$src"/workbench/*/tests/data/*/*.OPT
seed dbf_table_fuzz "$build"/bin/EXT/*.DBF
seed free_format_fuzz
seed contour_file_fuzz "${contours[@]}"
seed stage_files_fuzz "${plans[@]}" "$src"/workbench/model/tests/data/*.TTP
seed office_readers_fuzz "$src"/fuzz/seeds/office/*
seed preread_tkr_fuzz "${drawings[@]}"
seed acadtkr_fuzz "${drawings[@]}"
seed preread_ttr_fuzz "${technologies[@]}"
seed acadttr_fuzz "${technologies[@]}"
seed read_plan_fuzz "${plans[@]}"
seed read_item_part_contour_file_fuzz "${contours[@]}"
seed read_check_file_fuzz
seed errout_fuzz "$src"/EXT/ERRORS13.CNT "$e2e"/kernel/fixtures/*/ERRORS13.CNT
seed load_fout_formats_fuzz "$src"/EXT/ZUROZAD13.FMT "$e2e"/kernel/fixtures/*/ZUROZAD13.FMT "$e2e"/kernel/*/fixtures/ZUROZAD13.FMT
seed load_all_dims_and_biens_from_dim_file_fuzz "${dims[@]}"
seed read_ttr_dims_from_expcad_file_fuzz "${dims[@]}"
seed read_ttr_columns_from_expcad_file_fuzz "${dims[@]}"
seed load_kompas_or_external_caddef_fuzz
seed get_file_name_from_link_fuzz "$src"/workbench/os/tests/data/*.desktop
seed default_desktop_file_for_mime_fuzz "$src"/workbench/os/tests/data/*.desktop
seed draw_dot_file_fuzz "${graphs[@]}"
seed draw_for_converter_fuzz "${graphs[@]}"
seed parse_stream_fuzz
seed read_dot_conv_command_fuzz
seed read_zip_entry_fuzz "$src"/EXT/*.odt "$src"/workbench/runs/templates/*.odt
seed rtf_file_open_accept_fuzz "$src"/fuzz/seeds/office/*.rtf
seed load_rez_file_to_rich_memo_fuzz "${reports[@]}"
seed read_vortena_err_file_fuzz "$e2e"/*/expected/*.ERR
seed read_allowance_warnings_fuzz "$e2e"/*/expected/*.ERR
seed load_dimschain_from_project_file_fuzz "${projects[@]}"
seed load_repository_from_project_fuzz "${projects[@]}"
seed load_notes_picture_text_fuzz "${projects[@]}"
seed open_settings_inifile_fuzz
seed read_assembly_section_fuzz
seed load_oper_dims_from_dim_file_fuzz "${dims[@]}"
seed convert_gv_file_to_utf8_fuzz "${graphs[@]}"

harnesses=(project_ini_fuzz project_open_fuzz vork_convert_fuzz kernel_options_fuzz dbf_table_fuzz free_format_fuzz
  contour_file_fuzz stage_files_fuzz office_readers_fuzz
  preread_tkr_fuzz acadtkr_fuzz preread_ttr_fuzz acadttr_fuzz read_plan_fuzz read_item_part_contour_file_fuzz
  read_check_file_fuzz errout_fuzz load_fout_formats_fuzz
  load_all_dims_and_biens_from_dim_file_fuzz read_ttr_dims_from_expcad_file_fuzz read_ttr_columns_from_expcad_file_fuzz
  load_kompas_or_external_caddef_fuzz get_file_name_from_link_fuzz default_desktop_file_for_mime_fuzz
  draw_dot_file_fuzz draw_for_converter_fuzz parse_stream_fuzz read_dot_conv_command_fuzz read_zip_entry_fuzz
  rtf_file_open_accept_fuzz load_rez_file_to_rich_memo_fuzz read_vortena_err_file_fuzz read_allowance_warnings_fuzz
  load_dimschain_from_project_file_fuzz load_repository_from_project_fuzz load_notes_picture_text_fuzz
  open_settings_inifile_fuzz read_assembly_section_fuzz load_oper_dims_from_dim_file_fuzz convert_gv_file_to_utf8_fuzz)
[ $# -gt 0 ] && harnesses=("$@")

run() {  # run <harness>: the harness's log is <out>/<harness>.log
  local h=$1
  (cd "$out" && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$src/fuzz/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "./$h" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/" "corpus/$h" >"$out/$h.log" 2>&1)
}

report() {  # report <harness> <status>
  echo "== $1 ($seconds s)"
  [ "$2" -eq 0 ] || echo "   FAILED: see $out/$1.log"
  grep -E "^stat::number_of_executed_units|^Done|ERROR: |SUMMARY" "$out/$1.log" | sed 's/^/   /'
  grep -E "^#[0-9]+" "$out/$1.log" | tail -1 | sed 's/^/   last: /'
}

declare -A pids=()
for h in "${harnesses[@]}"; do
  while [ "${#pids[@]}" -ge "$jobs" ]; do
    wait -n
    for p in "${!pids[@]}"; do
      kill -0 "$p" 2>/dev/null && continue
      wait "$p"
      rc=$?
      report "${pids[$p]}" "$rc"
      [ "$rc" -eq 0 ] || status=1
      unset "pids[$p]"
    done
  done
  run "$h" &
  pids[$!]=$h
done
for p in "${!pids[@]}"; do
  wait "$p"
  rc=$?
  report "${pids[$p]}" "$rc"
  [ "$rc" -eq 0 ] || status=1
done
exit $status
