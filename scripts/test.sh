#!/usr/bin/env bash
# Builds everything and runs the whole test suite. SA_SANITIZE=1 runs it under ASan and UBSan.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The sanitizer run needs only the tests (and the game they start), not the benchmarks.
targets=()
if [ "${SA_SANITIZE:-0}" = 1 ]; then targets=(--target sa_tests); fi
dir="$("$root/scripts/build.sh" "${targets[@]}" | tail -n 1)"
jobs="$(nproc 2>/dev/null || echo 2)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600
