#!/bin/bash
# One end-to-end case of the workbench: runs vortena-z in batch mode from a
# fresh program directory (a copy of the built one, with the real kernel, a
# test kernel or none) on copies of fixture projects, with HOME and the
# configuration folder in a temporary folder, and checks the exit status,
# the log and the files written. Volatile fields (temporary paths, dates and
# times) are normalised before golden files are compared; VZ_BLESS=1
# rewrites the golden files.
#   run_case.sh <case> <path of vortena-z> <path of kernodLIN.exe> <this folder> <source root>
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
e2e_arguments case_name exe kernel here root -- "$@"
e2e_start vz_wb_e2e
text_encoding=utf8
normalise_rules=(-e 's/[0-9]{2}\.[0-9]{2}\.[0-9]{4}  [0-9]{2}:[0-9]{2}:[0-9]{2}/DD.MM.YYYY  hh:mm:ss/g')
golden_encoding=
private_home
log="$tmp/cfg/vortena-z/VORTENA-Z-util.LOG"

# A program directory: the workbench, its data folder and, as asked, the
# real kernel ("real"), the test kernel ("fake") or none ("none").
make_workbench_bin() {
  make_bin "$exe" vortena-z
  case "$1" in
    real) cp "$kernel" "$tmp/bin/kernodLIN.exe" ;;
    fake) cp "$here/fake_kernel.sh" "$tmp/bin/kernodLIN.exe"; chmod +x "$tmp/bin/kernodLIN.exe" ;;
  esac
}
example() { cp "$root/EXT/VORTENA.ETA" "$tmp/p/$1"; }
fixture() { cp "$here/fixtures/$1" "$tmp/p/${2:-$1}"; }

run() {
  # No display: a run that would open the windows stops with its notice.
  (cd "$tmp/p" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tmp/bin/vortena-z" "$@" \
    >"$tmp/stdout" 2>"$tmp/stderr" </dev/null)
  status=$?
}

# The file holds the line (exactly, given in UTF-8; "1251" or "866" converts it first).
expect_line() {
  LC_ALL=C grep -qxF -- "$(encoded "$2" "${3:-utf8}")" "$1" 2>/dev/null || fail "${1#"$tmp"/} has no line: $2"
}
# The log without the first start's settings question (the lines before the first option line).
log_steps() { LC_ALL=C grep -E '^(_|NONE|FILE|ERROR CODE|VORTENA BatchMode|\{ERR\})' "$log" | sed -E 's/[0-9]{2}\.[0-9]{2}\.[0-9]{4}  [0-9]{2}:[0-9]{2}:[0-9]{2}/DD.MM.YYYY  hh:mm:ss/'; }

case "$case_name" in
  covert_vork)
    make_workbench_bin none
    fixture old.VORk
    run --covert-vork="$tmp/p/old.VORk"
    expect_status 0
    expect_file "$tmp/p/old.VORz"
    expect_line "$log" "_OPEN_OLD_VORk_TO_COVERTATION_TO_VORz_ GOOD!!! FILE IS READY: $tmp/p/old.VORz"
    expect_text "$log" "VORTENA BatchMode Finish: "
    expect_no_text "$log" "ERROR CODE = "
    expect_line "$tmp/p/old.VORz" "1=1, 0, 0, Ra6.3, 0, 0, 0, 15"
    expect_line "$tmp/p/old.VORz" "surfsROOT=1"
    ;;
  covert_vork_empty)
    make_workbench_bin none
    run --covert-vork=
    expect_status 30
    log_steps >"$tmp/steps"
    expect_golden "$tmp/steps" covert_vork_empty.log
    ;;
  load_prepare)
    make_workbench_bin none
    example P.VORz
    run --load-prepare-tkr-ttr="$tmp/p/P.VORz"
    expect_status 0
    for f in VORTENA.OPT VORTENA.TKR VORTENA.TTR; do expect_file "$tmp/p/VORz.tmp/$f"; done
    expect_line "$log" "_LOAD_AND_PPREPARE_KERNOD_MODEL_OPT_TKR_TTR_: $tmp/p/P.VORz"
    expect_golden "$tmp/p/VORz.tmp/VORTENA.TKR" shaft.VORTENA.TKR
    expect_golden "$tmp/p/VORz.tmp/VORTENA.TTR" shaft.VORTENA.TTR
    ;;
  bad_drawing_row)
    make_workbench_bin fake
    fixture bad_drawing.VORz P.VORz
    run --load-prepare-tkr-ttr="$tmp/p/P.VORz" --exec-kernod-silence=1
    expect_status 20
    expect_line "$log" "_LOAD_AND_PPREPARE_KERNOD_MODEL_OPT_TKR_TTR_ ERROR: $tmp/p/P.VORz"
    expect_line "$log" "ERROR CODE = 20"
    expect_no_file "$tmp/p/VORz.tmp/fake_kernel.txt"
    expect_file "$tmp/p/VORz.tmp/VORTENA.err_CAD"
    expect_golden "$tmp/p/VORz.tmp/VORTENA.err_CAD" bad_drawing.err_CAD
    expect_line "$tmp/p/VORz.tmp/VORTENA.err_CAD" "CAD-FILE=вал-чертеж.dwg" 1251
    ;;
  fake_kernel_mode)
    make_workbench_bin fake
    # An options file as an earlier preparation left it: without a
    # preparation in the same run the kernel step is refused, and the kernel
    # does not start on it.
    mkdir -p "$tmp/p/VORz.tmp"
    printf '[COMMONDATA]\nCODEPAGE=UTF8\n\n[NOVARIL-TM]\nNOVARIL-TM_cmd=-1\n' >"$tmp/p/VORz.tmp/VORTENA.OPT"
    run --exec-kernod-silence=3 P
    expect_status 40
    expect_text "$tmp/stderr" "нужен шаг --load-prepare-tkr-ttr=ФАЙЛ.VORz"
    expect_no_file "$tmp/p/VORz.tmp/fake_kernel.txt"
    rm -f "$log"
    # With its preparation the mode asked for goes into the options file the kernel reads.
    example P.VORz
    run --load-prepare-tkr-ttr="$tmp/p/P.VORz" --exec-kernod-silence=3
    expect_status 0
    expect_golden "$tmp/p/VORz.tmp/fake_kernel.txt" fake_kernel_mode.txt
    expect_line "$log" "_EXEC_KERNOD_SILENCE_MODE_: $tmp/p/"
    expect_line "$log" "_EXEC_KERNOD_SILENCE_MODE_ REPORT: $tmp/p/\$VORTENA.REZ"
    expect_no_text "$log" "ERROR CODE = "
    ;;
  real_kernel_stop)
    make_workbench_bin real
    # No preparation: the kernel would find no options file; the step is
    # refused before the kernel starts or anything is written.
    run P --exec-kernod-silence=1
    expect_status 40
    expect_no_file "$tmp/p/\$VORTENA.REZ"
    expect_no_file "$tmp/p/VORz.tmp"
    expect_line "$log" "ERROR CODE = 40"
    expect_text "$log" "{ERR}COMMAND LINE REFUSED: расчет ядра требует подготовки входных файлов проекта"
    expect_no_text "$log" "_EXEC_KERNOD_SILENCE_MODE_"
    ;;
  fake_kernel_stop)
    make_workbench_bin fake
    example P.VORz
    FAKE_KERNEL=stop run --load-prepare-tkr-ttr="$tmp/p/P.VORz" --exec-kernod-silence=1
    expect_status 40
    expect_line "$log" "ERROR CODE = 40"
    expect_line "$log" "{ERR}_EXEC_KERNOD_SILENCE_MODE_ ERROR: err_EXEC_KERNOD code: 243"
    expect_line "$log" "{ERR}Ошибка ядра K123: K123 Неверный номинал размера поверхности 6 - 2 [таблица чертежных размеров, строка 1, колонка 3]"
    # The kernel's message of two lines is one line of the record.
    expect_line "$tmp/p/VORz.tmp/VORTENA.err_CAD" "ERR-MSG=K123 Неверный номинал размера поверхности 6 - 2" 1251
    [ "$(wc -l < "$tmp/p/VORz.tmp/VORTENA.err_CAD")" -eq 3 ] || fail "the CAD error file is not three lines"
    ;;
  real_kernel)
    make_workbench_bin real
    example P.VORz
    run --load-prepare-tkr-ttr="$tmp/p/P.VORz" --exec-kernod-silence=1
    expect_file "$tmp/p/\$VORTENA.REZ"
    expect_line "$log" "_EXEC_KERNOD_SILENCE_MODE_ REPORT: $tmp/p/\$VORTENA.REZ"
    # The kernel's exit status reaches the batch result: 0 or the stop (40).
    if [ "$status" -eq 0 ]; then
      expect_no_text "$log" "ERROR CODE = "
    else
      expect_status 40
      expect_line "$log" "ERROR CODE = 40"
      expect_text "$log" "{ERR}_EXEC_KERNOD_SILENCE_MODE_ ERROR: err_EXEC_KERNOD code: "
    fi
    ;;
  option_order)
    make_workbench_bin fake
    run --exec-kernod-silence=2 --load-prepare-tkr-ttr="$tmp/p/none.VORz"
    expect_status 20
    log_steps >"$tmp/steps1"
    rm -f "$log"
    run --load-prepare-tkr-ttr="$tmp/p/none.VORz" --exec-kernod-silence=2
    expect_status 20
    log_steps >"$tmp/steps2"
    cmp -s "$tmp/steps1" "$tmp/steps2" || { fail "the order of the options changed the steps"; diff "$tmp/steps1" "$tmp/steps2"; }
    expect_no_file "$tmp/p/VORz.tmp/fake_kernel.txt"
    expect_golden "$tmp/steps2" option_order.log
    ;;
  existing_project_dialog)
    make_workbench_bin fake
    example P.VORz
    # An existing project opens the window, and no option of the line is looked at.
    run P.VORk --make-ktm-silence --bogus
    expect_status 2
    expect_line "$log" "NONE OPTIONS: P.VORk"
    expect_line "$log" "FILE EXISTS. DialogMode: P.VORz"
    expect_line "$log" "VORTENA dialogMode Project: $tmp/p/P.VORz"
    expect_no_text "$log" "_MAKE_KTM"
    expect_text "$tmp/stderr" "Оконный режим VORTENA недоступен: нет графического дисплея"
    expect_text "$log" "========================VORTENA DialogMode Finish: "
    # A line that asks for a batch step never opens a window: a script waits for none.
    rm -f "$log"
    run P.VORk --exec-kernod-silence=1 --covert-vork=
    expect_status 40
    expect_no_text "$log" "VORTENA dialogMode Project"
    expect_no_text "$log" "_OPEN_OLD_VORk"
    expect_no_text "$log" "_EXEC_KERNOD"
    expect_no_text "$tmp/stderr" "Оконный режим VORTENA"
    ;;
  create_vorz)
    make_workbench_bin none
    run --create-vorz="$tmp/p/new.VORz"
    expect_status 2
    cmp -s "$tmp/p/new.VORz" "$tmp/bin/EXT/VORTENA_VORz-u.INI" || fail "new.VORz is not a copy of the template"
    expect_line "$log" "_CREATE_AND_LOAD_VORZ_: $tmp/p/new.VORz"
    expect_line "$log" "VORTENA dialogMode Project: $tmp/p/new.VORz"
    ;;
  create_vorz_existing)
    make_workbench_bin none
    example P.VORz
    run --create-vorz="$tmp/p/P.VORz"
    expect_status 10
    cmp -s "$tmp/p/P.VORz" "$root/EXT/VORTENA.ETA" || fail "the existing project was changed"
    expect_line "$log" "{ERR}_CREATE_VORZ_PROJECT_ FILE EXISTS, NOT OVERWRITTEN: $tmp/p/P.VORz"
    expect_line "$log" "ERROR CODE = 10"
    ;;
  no_template)
    make_workbench_bin none
    rm "$tmp/bin/EXT/VORTENA_VORz-u.INI"
    run
    expect_status 10
    # The start project gets a folder of its own in the temporary folder;
    # a copy that failed leaves neither the file nor that folder behind.
    # The template is named as the program's file, missing.
    expect_text "$log" "{ERR}Шаблон нового проекта: файл программы $tmp/bin/EXT/VORTENA_VORz-u.INI поврежден (файл не найден). Это файл поставки программы, а не проекта: восстановите папку EXT программы (установите ее заново). Проект $tmp/tmp/wZ-"
    [ -z "$(ls -A "$tmp/tmp")" ] || fail "left in the temporary folder: $(ls -A "$tmp/tmp")"
    ;;
  no_parameters)
    make_workbench_bin none
    run
    expect_status 2
    LC_ALL=C grep -qE "^VORTENA dialogMode Project: $tmp/tmp/wZ-[A-Za-z0-9]{6}/wZ00000\.VORz\$" "$log" ||
      fail "the start project lies in no private folder of the temporary folder"
    # The start project made only for the window is removed again, with the
    # folder made for it and the work folder made beside it.
    [ -z "$(ls -A "$tmp/tmp")" ] || fail "left in the temporary folder: $(ls -A "$tmp/tmp")"
    ;;
  kernel_missing)
    make_workbench_bin none
    example P.VORz
    run --load-prepare-tkr-ttr="$tmp/p/P.VORz" --exec-kernod-silence=1
    expect_status 40
    expect_line "$log" "{ERR} SILENCE_EXEC_KERNOD"
    expect_line "$log" "{ERR}_EXEC_KERNOD_SILENCE_MODE_ ERROR: err_EXEC_KERNOD code: -13"
    expect_line "$log" "{ERR}Не удалось запустить ядро расчета: $tmp/bin/kernodLIN.exe"
    ;;
  second_run_clears)
    make_workbench_bin fake
    fixture bad_drawing.VORz P.VORz
    run --load-prepare-tkr-ttr="$tmp/p/P.VORz" --exec-kernod-silence=1
    expect_status 20
    expect_file "$tmp/p/VORz.tmp/VORTENA.err_CAD"
    for f in VORTENA.GV VORTENA.GV4U VORTENA.KDM VORTENA.FRWLIST old.BAK old.TMP '$3D_part.scad'; do
      echo "earlier run" >"$tmp/p/VORz.tmp/$f"
    done
    example P.VORz
    run --load-prepare-tkr-ttr="$tmp/p/P.VORz" --exec-kernod-silence=1
    expect_status 0
    for f in VORTENA.err_CAD VORTENA.GV VORTENA.GV4U VORTENA.KDM VORTENA.FRWLIST old.BAK old.TMP '$3D_part.scad'; do
      expect_no_file "$tmp/p/VORz.tmp/$f"
    done
    expect_file "$tmp/p/VORz.tmp/fake_kernel.txt"
    ;;
  open_writes_nothing)
    make_workbench_bin none
    # An empty file, 8 KB of NUL bytes, the example with a NUL every 97
    # bytes, and the example of an older column style with a comment line.
    : >"$tmp/p/empty.VORz"
    head -c 8192 /dev/zero >"$tmp/p/nul.VORz"
    LC_ALL=C awk 'BEGIN { RS = "^$"; ORS = "" } { for (i = 97; i <= length($0); i += 97) $0 = substr($0, 1, i - 1) "\001" substr($0, i + 1); print }' \
      "$root/EXT/VORTENA.ETA" | tr '\001' '\000' >"$tmp/p/holes.VORz"
    LC_ALL=C sed -e 's/^COLUMNSSTYLE=.*$/; a remark of the user/' "$root/EXT/VORTENA.ETA" >"$tmp/p/older.VORz"
    for f in empty nul holes older; do
      cp "$tmp/p/$f.VORz" "$tmp/$f.before"
      run --load-prepare-tkr-ttr="$tmp/p/$f.VORz"
      cmp -s "$tmp/p/$f.VORz" "$tmp/$f.before" || fail "$f.VORz was written on opening"
    done
    [ "$(LC_ALL=C tr -cd '\000' <"$tmp/p/holes.VORz" | wc -c)" -gt 10 ] || fail "holes.VORz holds no NUL bytes"
    expect_status 0
    ;;
  plan_over_capacity)
    make_workbench_bin fake
    example P.VORz
    LC_ALL=C awk '{ print } /^\[TABLPLN\]/ { for (i = 1; i <= 10000; ++i) print "*" i "=:0" }' "$root/EXT/VORTENA.ETA" >"$tmp/p/P.VORz"
    run --load-prepare-tkr-ttr="$tmp/p/P.VORz" --exec-kernod-silence=1
    expect_status 20
    expect_text "$log" "[TABLPLN]: строк 1"
    expect_line "$log" "{ERR}OPEN PLN ERROR TABLPLN: $tmp/p/P.VORz"
    expect_no_file "$tmp/p/VORz.tmp/fake_kernel.txt"
    ;;
  surfaces_over_capacity)
    make_workbench_bin fake
    LC_ALL=C awk '{ print } /^\[surfsPARAM\]/ { for (i = 1; i <= 10000; ++i) print 1000 + i "=7 , 0 , 0 , Ra6.3, 0, 0, 0, 15" }' \
      "$root/EXT/VORTENA.ETA" >"$tmp/p/P.VORz"
    run --load-prepare-tkr-ttr="$tmp/p/P.VORz" --exec-kernod-silence=1
    expect_status 20
    expect_text "$log" "[surfsPARAM]: строк 1"
    expect_line "$log" "{ERR}OPEN SURF ERROR TCTRlinesArr: $tmp/p/P.VORz"
    expect_no_text "$log" "ERROR TKR"
    [ "$(wc -l <"$log")" -lt 40 ] || fail "the log holds $(wc -l <"$log") lines"
    expect_no_file "$tmp/p/VORz.tmp/fake_kernel.txt"
    ;;
  later_features)
    make_workbench_bin none
    # Without a calculation there is no board and no report to write from.
    for opt in make-ktm-silence:50:_MAKE_KTM_SILENCE_MODE_ write-ktm-png-silence:60:_WRITE_KTM_PNG_SILENCE_MODE_ \
      write-odt-rez-png-silence:70:_WRITE_ODT_REZULT_PNG_SILENCE_MODE_; do
      IFS=: read -r name code step <<<"$opt"
      rm -f "$log"
      run "--$name"
      expect_status "$code"
      expect_text "$log" "$step ERROR: "
      expect_no_text "$log" "в этой сборке VORTENA не реализовано"
      expect_line "$log" "ERROR CODE = $code"
    done
    ;;
  help)
    make_workbench_bin none
    for h in --help -h; do
      run "$h"
      expect_status 0
      expect_line "$tmp/stdout" "Usage: vortena-z -h"
      for opt in covert-vork create-vorz load-prepare-tkr-ttr exec-kernod-silence; do
        LC_ALL=C grep -q -- "^  --$opt=.*со значением" "$tmp/stdout" || fail "$h: no line for --$opt with its value"
      done
      for opt in make-ktm-silence write-ktm-png-silence write-odt-rez-png-silence; do
        LC_ALL=C grep -q -- "^  --$opt " "$tmp/stdout" || fail "$h: no line for --$opt"
      done
      expect_text "$tmp/stdout" "не используется: файлы называются по имени проекта"
      [ -s "$tmp/stderr" ] && fail "$h wrote on stderr: $(head -c 300 "$tmp/stderr")"
    done
    # Help opens nothing: no log, no settings, no start project.
    expect_no_file "$log"
    [ -z "$(ls -A "$tmp/tmp" 2>/dev/null)" ] || fail "help left files in the temporary folder"
    ;;
  errors_on_stderr)
    make_workbench_bin none
    : >"$tmp/p/empty.VORz"
    example P.VORz
    # options | the failing step | exit status | a fragment of the reason
    while IFS='|' read -r args step code reason; do
      rm -f "$log"
      # shellcheck disable=SC2086
      run $args
      expect_status "$code"
      # One line of ours (the widget library may add its own warnings).
      n=$(grep -c "^vortena-z: " "$tmp/stderr")
      [ "$n" -eq 1 ] || fail "$args: $n lines of the workbench on stderr"
      expect_text "$tmp/stderr" "vortena-z: ошибка шага $step (код завершения $code): "
      expect_text "$tmp/stderr" "$reason"
      expect_text "$tmp/stderr" " (журнал: $log)"
      expect_line "$log" "ERROR CODE = $code"
    done <<EOF2
--load-prepare-tkr-ttr=$tmp/p/empty.VORz --exec-kernod-silence=1|--load-prepare-tkr-ttr|20|OPEN SURF ERROR TCTRlinesArr: $tmp/p/empty.VORz
--covert-vork=|--covert-vork|30|не указан старый файл проекта
--covert-vork=$tmp/p/none.VORk|--covert-vork|30|файл проекта «$tmp/p/none.VORk» не существует
--create-vorz=$tmp/p/P.VORz|--create-vorz|10|FILE EXISTS, NOT OVERWRITTEN: $tmp/p/P.VORz
--load-prepare-tkr-ttr=$tmp/p/P.VORz --exec-kernod-silence=1|--exec-kernod-silence|40|Не удалось запустить ядро расчета: $tmp/bin/kernodLIN.exe
--load-prepare-tkr-ttr=$tmp/p/P.VORz --make-ktm-silence|--make-ktm-silence|50|нет рабочих файлов ядра для технологической доски: $tmp/p/VORz.tmp/VORTENA.DIM
--write-ktm-png-silence|--write-ktm-png-silence|60|нужен шаг --make-ktm-silence
--write-odt-rez-png-silence|--write-odt-rez-png-silence|70|Нет протокола расчета этого запуска
EOF2
    ;;
  script_lines)
    make_workbench_bin fake
    # Command lines a script writes, projects that are no files, reasons that
    # must reach standard error, kernels that leave no report. Each row:
    #   name | set-up | parameters | status | fragment of standard error |
    #   what may be left in the project folder: "none" (nothing new), "work"
    #   (work files, none of them empty), "window" (the window was asked for)
    # No row may open a window but the "window" one (no display is set, so
    # a window attempt shows as its notice and status 2); standard error is
    # UTF-8; no run may block (a FIFO would, if it were opened).
    chmod 755 "$tmp"
    long="$tmp/p"; while [ ${#long} -lt 3900 ]; do long="$long/$(printf 'd%.0s' $(seq 1 150))"; done
    setup() {
      rm -rf "$tmp/p" "$log"; mkdir -p "$tmp/p"; example P.VORz
      fake=ok
      case "$1" in
        fifo) mkfifo "$tmp/p/X.VORz" ;;
        dir) mkdir "$tmp/p/X.VORz" ;;
        device) mknod "$tmp/p/X.VORz" c 1 3 2>/dev/null || ln -s /dev/null "$tmp/p/X.VORz" ;;
        socket) python3 -c 'import socket,sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$tmp/p/X.VORz" ;;
        fifo_vork) mkfifo "$tmp/p/X.VORk" ;;
        long) mkdir -p "$long"; example P.VORz; mv "$tmp/p/P.VORz" "$long/P.VORz" ;;
        readonly) chmod 555 "$tmp/p" ;;
        noreport) fake=noreport ;;
        # The first drawing dimension written from the part's right end to its left one.
        sign) sed -i 's/^00000000100010005= 1    , 5    , 120/00000000100010005= 5    , 1    , 120/' "$tmp/p/P.VORz" ;;
        killed) fake=killed ;;
        rofs)
          # A read-only file system: a small tmpfs over the project folder.
          mount -t tmpfs -o size=1m tmpfs "$tmp/p" 2>/dev/null || return 1
          example P.VORz; mount -o remount,ro "$tmp/p" || return 1 ;;
      esac
      find "$tmp/p" -printf '%P\n' | sort >"$tmp/before"
    }
    while IFS='|' read -r name set args code reason left; do
      [ -n "$name" ] || continue
      if ! setup "$set"; then
        echo "note [$case_name]: $name: no tmpfs may be mounted here; the row is left out"
        umount "$tmp/p" 2>/dev/null
        continue
      fi
      eval "set -- $args"
      as=()
      [ "$set" = readonly ] && [ "$(id -u)" -eq 0 ] && as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
      [ "${#as[@]}" -gt 0 ] && { mkdir -p "$tmp/cfg"; chown -R 65534 "$tmp/cfg" "$tmp/home" "$tmp/tmp"; }
      (cd "$tmp/p" && FAKE_KERNEL=$fake timeout -k 5 60 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        "${as[@]}" "$tmp/bin/vortena-z" "$@" >"$tmp/stdout" 2>"$tmp/stderr" </dev/null)
      status=$?
      [ "$set" = readonly ] && chmod 755 "$tmp/p"
      [ "$status" -eq "$code" ] || fail "$name: status $status, not $code: $(head -c 400 "$tmp/stderr")"
      [ -z "$reason" ] || LC_ALL=C grep -qF -- "$reason" "$tmp/stderr" || fail "$name: standard error lacks «$reason»: $(head -c 600 "$tmp/stderr")"
      iconv -f UTF-8 -t UTF-8 "$tmp/stderr" >/dev/null 2>&1 || fail "$name: standard error is no UTF-8"
      if [ "$left" = window ]; then
        expect_text "$tmp/stderr" "Оконный режим VORTENA недоступен"
      else
        LC_ALL=C grep -qF "Оконный режим VORTENA" "$tmp/stderr" && fail "$name: a window was asked for"
      fi
      find "$tmp/p" -printf '%P\n' | sort >"$tmp/after"
      new=$(comm -13 "$tmp/before" "$tmp/after")
      if [ "$left" = none ] && [ -n "$new" ]; then fail "$name: left behind: $(echo $new)"; fi
      # (The lock file of the work folder holds its lock, not data.)
      empty=$(find "$tmp/p" -type f -empty -newer "$tmp/before" ! -name VORTENA.lock -printf '%P ')
      [ -z "$empty" ] || fail "$name: left empty: $empty"
      [ -z "$(ls -A "$tmp/tmp" 2>/dev/null)" ] || fail "$name: left in the temporary folder: $(ls -A "$tmp/tmp")"
      rm -rf "${tmp:?}/tmp/"*
      [ "$set" = rofs ] && umount "$tmp/p"
    done <<EOF2
fifo|fifo|--load-prepare-tkr-ttr=$tmp/p/X.VORz --exec-kernod-silence=1|20|«$tmp/p/X.VORz» — это именованный канал (FIFO), а не файл проекта|none
directory|dir|--load-prepare-tkr-ttr=$tmp/p/X.VORz --exec-kernod-silence=1|20|«$tmp/p/X.VORz» — это папка, а не файл проекта|none
device|device|--load-prepare-tkr-ttr=$tmp/p/X.VORz|20|«$tmp/p/X.VORz» — это устройство, а не файл проекта|none
socket|socket|--load-prepare-tkr-ttr=$tmp/p/X.VORz|20|«$tmp/p/X.VORz» — это сокет, а не файл проекта|none
missing (the README line)|-|--load-prepare-tkr-ttr=$tmp/p/none.VORz --exec-kernod-silence=3 --make-ktm-silence --write-ktm-png-silence --write-odt-rez-png-silence|20|файл проекта «$tmp/p/none.VORz» не существует|none
old project a FIFO|fifo_vork|--covert-vork=$tmp/p/X.VORk|30|«$tmp/p/X.VORk» — это именованный канал (FIFO), а не файл проекта|none
value after a blank|-|--load-prepare-tkr-ttr=$tmp/p/P.VORz --exec-kernod-silence 3|64|значение пишется после «=»: --exec-kernod-silence=3|none
value after a blank, alone|-|--exec-kernod-silence 3|64|--exec-kernod-silence=3|none
one minus and =|-|-load-prepare-tkr-ttr=$tmp/p/P.VORz -exec-kernod-silence=1|64|пишите --load-prepare-tkr-ttr=$tmp/p/P.VORz|none
unknown one-minus option and a value|-|--load-prepare-tkr-ttr=$tmp/p/P.VORz -bogus-opt 3|64|неизвестный параметр -bogus-opt|none
stray value|-|--load-prepare-tkr-ttr=$tmp/p/P.VORz 3|64|параметр «3» не относится ни к одному параметру пакетного режима|none
existing project beside batch options|-|P.VORz --load-prepare-tkr-ttr=$tmp/p/P.VORz|64|проект открывается в окне, только когда в командной строке нет пакетных параметров|none
new project beside batch options|-|--create-vorz=$tmp/p/new.VORz --load-prepare-tkr-ttr=$tmp/p/P.VORz|64|--create-vorz создает проект и открывает его в окне|none
one-minus forms with blanks|-|-load-prepare-tkr-ttr $tmp/p/P.VORz -exec-kernod-silence 3|0||work
project and an unknown option|-|P.VORz --bogus|2|Оконный режим VORTENA недоступен|window
path too long for the kernel|long|--load-prepare-tkr-ttr=$long/P.VORz --exec-kernod-silence=1|40|Ядро расчета не принимает аргумент длиннее 259 байт|work
read-only project folder|readonly|--load-prepare-tkr-ttr=$tmp/p/P.VORz --exec-kernod-silence=1|20|Файл блокировки рабочей папки не создается: $tmp/p/VORz.tmp/VORTENA.lock (отказано в доступе)|none
read-only file system|rofs|--load-prepare-tkr-ttr=$tmp/p/P.VORz --exec-kernod-silence=1|20|Файл блокировки рабочей папки не создается: $tmp/p/VORz.tmp/VORTENA.lock (файловая система доступна только для чтения)|none
kernel without a report|noreport|--load-prepare-tkr-ttr=$tmp/p/P.VORz --exec-kernod-silence=1|40|ядро расчета завершилось без ошибки, но не записало отчет $tmp/p/\$VORTENA.REZ|work
kernel killed|killed|--load-prepare-tkr-ttr=$tmp/p/P.VORz --exec-kernod-silence=1|40|прервано сигналом 9 (SIGKILL)|work
dimension against the part|sign|--load-prepare-tkr-ttr=$tmp/p/P.VORz --exec-kernod-silence=1|0|vortena-z: предупреждение шага --load-prepare-tkr-ttr: Ошибка в знаке номинала размера: 5 - 1 Номинал=120|work
EOF2
    ;;
  board_after_dimension_run)
    make_workbench_bin real
    # The board is drawn from the dimension run's own contour as well as from the sketch runs.
    for ex in ETA ETC ETF; do
      for calc in 1 3; do
        rm -rf "$tmp/p"/* "$log"
        cp "$root/EXT/VORTENA.$ex" "$tmp/p/P.VORz"
        run --load-prepare-tkr-ttr="$tmp/p/P.VORz" --exec-kernod-silence=$calc --make-ktm-silence \
          --write-ktm-png-silence --write-odt-rez-png-silence
        [ "$status" -eq 0 ] || fail "$ex, calculation $calc: status $status: $(head -c 600 "$tmp/stderr")"
        expect_file "$tmp/p/P.png"
        expect_file "$tmp/p/P.odt"
        expect_no_text "$log" "BAD Preproc CTR Error"
        expect_no_text "$log" "_MAKE_KTM_SILENCE_MODE_ ERROR"
      done
    done
    ;;
  *)
    fail "unknown case"
    ;;
esac
[ "$failures" -eq 0 ] || { echo "--- log:"; cat "$log" 2>/dev/null | head -60; echo "--- stderr:"; head -c 2000 "$tmp/stderr"; exit 1; }
echo "ok [$case_name]"
