#!/bin/bash
# One end-to-end case of the kernel: runs kernodLIN.exe from a fresh program
# directory (a copy of the built one) on a copy of a fixture work directory
# and checks its exit status and outputs. Volatile fields (the temporary
# paths, build date and time, tool versions) are normalised before golden
# files are compared; VZ_BLESS=1 rewrites the golden files.
#   run_case.sh <case> <path of kernodLIN.exe> <this folder>
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_arguments case_name exe here -- "$@"
e2e_start vz_kernel_e2e
normalise_rules=(-e 's/[0-9]{2}\.[0-9]{2}\.[0-9]{4} ?[0-9]{2}:[0-9]{2}:[0-9]{2}/DD.MM.YYYY hh:mm:ss/g'
  -e 's/\(g\+\+\) [^ ]+/(g++) VERSION/' -e 's/CMake [0-9][0-9.]*/CMake VERSION/' -e $'s/ +\xb3$/ \xb3/')

# A program directory with the kernel and its data folder.
make_kernel_bin() {
  make_bin "$exe" kernodLIN.exe
  [ -f "$tmp/bin/EXT/ZUROZAD13.FMT" ] || cp "$here/fixtures/ext_min/ZUROZAD13.FMT" "$tmp/bin/EXT/"
}

box=$'/\xda/,/\xd9/p'
make_kernel_bin
case "$case_name" in
  info_report_file)
    work_from work_basic
    run_kernel "$tmp/work" rep.txt x /INFO
    expect_status 0
    expect_file "$tmp/work/rep.txt"
    expect_golden "$tmp/work/rep.txt.err" info_box.txt "$box"
    ;;
  info_standard_streams)
    work_from work_basic
    run_kernel "$tmp/work" "" /INFO
    expect_status 0
    expect_golden "$tmp/stderr" info_box.txt "$box"
    expect_no_file "$tmp/work/rep.txt"
    ;;
  missing_drawing_table)
    # A work directory without its drawing table: the run stops at the first
    # reader with the reader's error, reported in the report and the message file.
    work_from work_basic
    run_kernel "$tmp/work" '$VORTENA.REZ'
    expect_status 243
    expect_text "$tmp/work/\$VORTENA.REZ" "E101 Ошибка чтения файла таблицы чертежа VORTENA.TKR."
    expect_text "$tmp/work/\$VORTENA.REZ" "  Ошибка. Расчет прекращен.  "
    expect_text "$tmp/work/\$VORTENA.REZ.err" "При выполнении расчета возникла ошибка: E101"
    ;;
  warnings_go_on)
    work_from work_warnings
    echo "old" >"$tmp/work/VORTENA.CTR"
    run_kernel "$tmp/work" rep.txt
    expect_status 243
    expect_no_file "$tmp/work/VORTENA.CTR"
    expect_text "$tmp/work/rep.txt" "WERR Включен режим продолжения расчета при ошибках"
    expect_text "$tmp/work/rep.txt" "E101 Ошибка чтения файла таблицы чертежа"
    # The warning's lines stay in the error file; the later error ends it with
    # its record: SUB, the code, column, row and "  0".
    LC_ALL=C head -1 "$tmp/work/VORTENA.ERR" | cmp -s - <(u866 "WERR Включен режим продолжения расчета при ошибках (ERROROFF=1)."; echo) ||
      fail "VORTENA.ERR does not begin with the warning"
    [ "$(LC_ALL=C tail -5 "$tmp/work/VORTENA.ERR" | head -1)" = $'\x1a' ] || fail "VORTENA.ERR does not end with a record"
    [ "$(tail -1 "$tmp/work/VORTENA.ERR")" = "  0" ] || fail "VORTENA.ERR record does not end with 0"
    ;;
  stopping_message)
    work_from work_basic
    rm "$tmp/work/VORTENA.OPT"
    run_kernel "$tmp/work" rep.txt
    expect_status 243
    expect_text "$tmp/work/rep.txt" "E999 Внутренняя ошибка ядра"
    expect_text "$tmp/work/rep.txt" "  Ошибка. Расчет прекращен.  "
    expect_text "$tmp/work/rep.txt.err" "При выполнении расчета возникла ошибка: E999"
    expect_golden "$tmp/work/VORTENA.ERR" stop.VORTENA.ERR
    ;;
  stop_standard_streams)
    work_from work_basic
    rm "$tmp/work/VORTENA.OPT"
    run_kernel "$tmp/work"
    expect_status 243
    expect_text "$tmp/stdout" "E999 Внутренняя ошибка ядра"
    expect_text "$tmp/stdout" "  Ошибка. Расчет прекращен.  "
    expect_text "$tmp/stderr" "При выполнении расчета возникла ошибка: E999"
    expect_golden "$tmp/work/VORTENA.ERR" stop.VORTENA.ERR
    ;;
  work_directory_is_a_file)
    echo "not a directory" >"$tmp/work"
    run_kernel "$tmp/work" rep.txt
    expect_status 20
    expect_text "$tmp/stdout" "$tmp/work/rep.txt" utf8
    ;;
  missing_work_directory)
    run_kernel "$tmp/nowhere" rep.txt
    expect_status 2
    expect_text "$tmp/stdout" "Ошибка открытия для чтения/записи внутреннего файла системы:" 866
    expect_text "$tmp/stdout" "$tmp/nowhere/rep.txt" utf8
    ;;
  over_long_argument)
    work_from work_basic
    run_kernel "$tmp/work/$(printf 'd%.0s' $(seq 1 300))" rep.txt
    expect_status 243
    expect_text "$tmp/stdout" "длиннее 259 символов" 866
    expect_no_file "$tmp/work/rep.txt"
    ;;
  missing_message_file)
    work_from work_basic
    rm "$tmp/bin/EXT/ERRORS13.CNT"
    run_kernel "$tmp/work" rep.txt
    expect_status 243
    expect_text "$tmp/stdout" "Сбой при загрузке файла описания ошибок: $tmp/bin/EXT/ERRORS13.CNT" 866
    expect_text "$tmp/work/rep.txt" "Сбой при загрузке файла описания ошибок:"
    ;;
  missing_catalogue)
    work_from work_basic
    rm "$tmp/bin/EXT/ZUROZAD13.FMT"
    run_kernel "$tmp/work" rep.txt
    expect_status 243
    expect_text "$tmp/stdout" "LOAD FORMATS ERR:" utf8
    expect_text "$tmp/work/rep.txt" "  Ошибка. Расчет прекращен.  "
    ;;
  malformed_message_file)
    work_from work_warnings
    # The program's own message file, its entries broken: refused at the
    # start, named as the program's file, before any message could show
    # its stray lines.
    cp "$here/fixtures/ext_malformed/ERRORS13.CNT" "$tmp/bin/EXT/ERRORS13.CNT"
    run_kernel "$tmp/work" rep.txt
    expect_status 243
    expect_text "$tmp/stdout" " kernodLIN: файл программы $tmp/bin/EXT/ERRORS13.CNT поврежден (нет сообщения E001: файл обрезан или поврежден). Это файл поставки программы, а не проекта" 866
    expect_text "$tmp/work/rep.txt" "файл программы $tmp/bin/EXT/ERRORS13.CNT поврежден"
    expect_text "$tmp/work/rep.txt" "  Ошибка. Расчет прекращен.  "
    expect_no_file "$tmp/work/VORTENA.ERR"
    ;;
  *)
    fail "unknown case"
    ;;
esac
[ "$failures" -eq 0 ] || { echo "--- stdout:"; head -c 2000 "$tmp/stdout"; echo "--- stderr:"; head -c 2000 "$tmp/stderr"; exit 1; }
echo "ok [$case_name]"
