#!/usr/bin/env bash
# The developers' clang pass over the project's own sources (tests and fuzz
# harnesses included). Not part of CI's test command: run it before a change
# lands.
#   bash scripts/tidy.sh [folder...]           clang's compile check, then clang-tidy
#   bash scripts/tidy.sh --syntax [folder...]  clang's compile check only
# The compile check hands every C++ source of the tree to clang++ with its
# own flags and -fsyntax-only, in a build folder configured for clang with
# the fuzz harnesses on, as CONTRIBUTING.md's fuzz build is: a construct
# that g++ takes and the machine's clang refuses fails here, not in the
# fuzz build of the next person. Default: the whole tree. Fails (status 1)
# when clang or clang-tidy finds anything.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${VZ_TIDY_BUILD_DIR:-$root/build-clang}
syntaxOnly=0
if [ "${1:-}" = "--syntax" ]; then
  syntaxOnly=1
  shift
fi
command -v clang++ >/dev/null || { echo "tidy: clang++ is not installed (the clang package)" >&2; exit 2; }
if [ $syntaxOnly = 0 ]; then
  command -v clang-tidy >/dev/null || { echo "tidy: clang-tidy is not installed (the clang-tidy package)" >&2; exit 2; }
fi
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVZ_FUZZ=ON -DCMAKE_AUTOGEN_ORIGIN_DEPENDS=OFF >/dev/null
fi
# Qt's moc files must exist before the sources are read; nothing else is built.
autogen=$(ninja -C "$build" -t targets all 2>/dev/null | sed -n 's/^\([^:]*_autogen\): .*/\1/p' | sort -u)
if [ -n "$autogen" ]; then
  # shellcheck disable=SC2086
  cmake --build "$build" --target $autogen >/dev/null 2>&1 || true
fi
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(workbench graphview kernel tools fuzz tests bench)
jobs=${VZ_TIDY_JOBS:-3}
out=$(mktemp)
trap 'rm -f "$out"' EXIT

# The compile check: each entry of the compile database whose source lies in
# the folders, its output dropped and -fsyntax-only added.
python3 - "$build/compile_commands.json" "$root" "$jobs" "${folders[@]}" >"$out" 2>&1 <<'EOF' || true
import json, os, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor
db, root, jobs, folders = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
roots = [os.path.join(root, f) + os.sep for f in folders]
entries = []
for e in json.load(open(db)):
    f = os.path.normpath(os.path.join(e["directory"], e["file"]))
    if not f.endswith((".cpp", ".cc", ".cxx")) or not any(f.startswith(r) for r in roots):
        continue
    args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
    cmd, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD"):
            continue
        cmd.append(a)
    if os.path.basename(cmd[0]) in ("ccache", "sccache"):
        cmd = cmd[1:]
    entries.append((f, e["directory"], tuple(cmd + ["-fsyntax-only"])))
def check(entry):
    f, d, cmd = entry
    r = subprocess.run(cmd, cwd=d, capture_output=True, text=True)
    return f, r.returncode, r.stderr
failed = 0
with ThreadPoolExecutor(jobs) as pool:
    for f, rc, err in pool.map(check, sorted(set(entries), key=lambda x: x[0])):
        if rc != 0 or ": error:" in err or ": warning:" in err:
            failed += 1
            sys.stdout.write(err)
print("syntax: %d source(s), %d with findings" % (len(entries), failed))
sys.exit(1 if failed else 0)
EOF
summary=$(tail -1 "$out")
if grep -E ': (warning|error):' "$out" >/dev/null || ! grep -q '^syntax: ' <<<"$summary"; then
  grep -E -A3 ': (warning|error):' "$out" | head -400 || cat "$out"
  echo "tidy: clang's compile check: $summary" >&2
  exit 1
fi
echo "tidy: $summary"
[ $syntaxOnly = 0 ] || exit 0

files=()
for f in "${folders[@]}"; do
  while IFS= read -r x; do files+=("$x"); done < <(find "$root/$f" -name '*.cpp' -not -path '*/build*' | sort)
done
printf '%s\n' "${files[@]}" | xargs -P "$jobs" -n 8 clang-tidy -p "$build" --quiet 2>/dev/null >"$out" || true
if grep -E ': (warning|error):' "$out" >/dev/null; then
  grep -E -A3 ': (warning|error):' "$out" | head -400
  echo "tidy: $(grep -cE ': (warning|error):' "$out") finding(s)" >&2
  exit 1
fi
echo "tidy: clean (${#files[@]} files)"
