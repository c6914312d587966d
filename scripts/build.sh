#!/usr/bin/env bash
# Configures and builds into build/ (or $SA_BUILD_DIR). SA_SANITIZE=1 builds with ASan and UBSan.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
dir="${SA_BUILD_DIR:-$root/build}"
sanitize=OFF
if [ "${SA_SANITIZE:-0}" = 1 ]; then sanitize=ON; dir="${SA_BUILD_DIR:-$root/build-asan}"; fi
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSA_WERROR=ON -DSA_SANITIZE="$sanitize" >/dev/null
# Progress goes to stderr, so callers read the build folder alone from stdout and players see the
# build move instead of a silent minute.
cmake --build "$dir" -j"$jobs" "$@" >&2
echo "$dir"
