#!/usr/bin/env bash
# Sets up, builds and runs the calculation of the shipped example project
# (a stepped steel shaft) in batch mode: vortena-z prepares the kernel's
# input from a copy of the project and runs the kernel in calculation mode 0.
# Prints where the report and the work files are, the report's first lines
# and the batch exit status. The script ends with 0 when the workbench ran
# and reported, whatever the calculation's own result: that is shown, not
# hidden.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${VZ_BUILD_DIR:-$root/build}
# Only the programs and the data this run needs are built: no test is
# compiled for it (the test command builds them later in the same folder).
VZ_BUILD_TARGETS=vz_programs bash "$here/setup.sh"

bin="$build/bin"
work="$build/example"
project="$work/shaft.VORz"
rm -rf "$work"
mkdir -p "$work"
cp "$root/EXT/VORTENA.ETA" "$project"
# The log and the settings of this run stay beside the example, away from
# the user's own configuration.
export XDG_CONFIG_HOME="$work/config"
log="$XDG_CONFIG_HOME/vortena-z/VORTENA-Z-util.LOG"

echo "run-example: $bin/vortena-z --load-prepare-tkr-ttr=$project --exec-kernod-silence=1"
set +e
"$bin/vortena-z" --load-prepare-tkr-ttr="$project" --exec-kernod-silence=1 </dev/null
status=$?
set -e

report="$work/\$VORTENA.REZ"
echo
echo "run-example: batch exit status: $status"
case "$status" in
  0) echo "run-example: the calculation ended without error." ;;
  20) echo "run-example: the kernel's input could not be prepared from the project (see the log)." ;;
  40) echo "run-example: the kernel ran and stopped with an error; its exit status and message are in the log." ;;
  *) echo "run-example: the batch run failed (see the log)." ;;
esac
echo "run-example: project:    $project"
echo "run-example: work files: $work/VORz.tmp/"
ls -1 "$work/VORz.tmp" 2>/dev/null | sed 's/^/    /'
echo "run-example: log:        $log"
if [ -f "$log" ]; then
  grep -E '^(_|\{ERR\}|ERROR CODE|VORTENA BatchMode)' "$log" | sed 's/^/    /'
fi
if [ -f "$report" ]; then
  echo "run-example: report:     $report (code page 866), first lines:"
  iconv -f CP866 -t UTF-8 "$report" | head -n 25 | sed 's/^/    /'
  # The result section: the rows of every direction up to its closing line,
  # and the messages that end the run.
  echo "run-example: result section of the report:"
  iconv -f CP866 -t UTF-8 "$report" |
    sed -n '/РЕЗУЛЬТАТЫ РАСЧЕТА ТЕХНОЛОГИЧЕСКИХ РАЗМЕРОВ/,$p' | sed 's/^/    /'
else
  echo "run-example: no report was written ($report)."
fi

# The workbench ran when its log shows the end of the batch run.
if [ -f "$log" ] && grep -q "VORTENA BatchMode Finish: " "$log"; then
  exit 0
fi
echo "run-example: vortena-z did not finish its batch run." >&2
exit 1
