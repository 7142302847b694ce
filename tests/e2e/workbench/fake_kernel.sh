#!/bin/bash
# A stand-in for kernodLIN.exe in the end-to-end cases of the workbench. It
# records how it was started (argument count, arguments, the command key of
# the options file) into the work directory named by its first argument and
# then behaves as FAKE_KERNEL asks: "ok" writes a report and ends with 0,
# "stop" writes a report and an error file with a machine record and ends
# with the kernel's stop status 243, "noreport" ends with 0 and writes no
# report, "killed" empties the report, as the kernel does first, writes a
# line of it and is then killed by SIGKILL.
work=$1
report=$2
{
  echo "argc=$#"
  for a in "$@"; do echo "arg=$a"; done
  echo "cmd=$(grep -a '^NOVARIL-TM_cmd=' "$work/VORTENA.OPT" 2>/dev/null | tail -1 | cut -d= -f2)"
} >"$work/fake_kernel.txt"
u866() { printf '%s\n' "$1" | iconv -f UTF-8 -t CP866; }
case "${FAKE_KERNEL:-ok}" in
  ok)
    { u866 " VORTENA: тестовое ядро"; u866 "W Предупреждение тестового ядра"; echo "~"; u866 " Расчет закончен."; } >"$report"
    exit 0 ;;
  stop)
    { u866 " VORTENA: тестовое ядро"; u866 "K123 Неверный номинал размера"; echo "~"; } >"$report"
    { u866 " K123 Неверный номинал размера"; u866 "  поверхности 6 - 2"; printf '\032\n'; echo "K123"; echo "  5"; echo "  ${FAKE_RECORD:-3}"; echo "  0"; } >"$work/VORTENA.ERR"
    exit 243 ;;
  noreport)
    exit 0 ;;
  killed)
    : >"$report"
    u866 " VORTENA: тестовое ядро" >"$report"
    kill -KILL $$ ;;
esac
exit 1
