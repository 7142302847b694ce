#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds.
# Idempotent and quiet when everything is already there. It builds the whole
# tree, tests included, unless VZ_BUILD_TARGETS names the targets to build
# (the example run builds only vz_programs: the programs and their data); a
# later full build in the same folder builds only what is left.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${VZ_BUILD_DIR:-$root/build}

# The tests also need the judges of the written documents (the office
# program headless, poppler's PDF tools); the example run does not.
lists=("$here/packages.txt")
if [ "${VZ_WITH_TEST_PACKAGES:-0}" = 1 ]; then lists+=("$here/test-packages.txt"); fi

missing=()
while read -r pkg; do
  pkg=${pkg%%#*}; pkg=$(echo "$pkg" | xargs)
  [ -n "$pkg" ] || continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done < <(cat "${lists[@]}")

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  . "$here/package_lock.sh"
  with_package_lock apt-get update -qq
  with_package_lock apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The number writers are tested under a Russian locale.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  echo "setup: generating ru_RU.UTF-8"
  sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen 2>/dev/null || true
  grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'ru_RU.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
fi

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
fi
targets=()
for t in ${VZ_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
