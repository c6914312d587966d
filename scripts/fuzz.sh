#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz/ with clang (ASan and UBSan on) and runs each for
# SECONDS (default 60) from its seed corpus. Exits non-zero on the first crash, leak, undefined
# behaviour or hang; the input that caused it is left in build-fuzz/ (or $SA_FUZZ_DIR).
# Installs clang and its fuzzer runtime when they are missing (needs root).
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${SA_FUZZ_DIR:-$root/build-fuzz}"
mkdir -p "$out"

can_fuzz() {
    echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
        clang++ -x c++ -fsanitize=fuzzer - -o "$out/.probe" >/dev/null 2>&1
}
if ! command -v clang++ >/dev/null 2>&1 || ! can_fuzz; then
    "$root/scripts/deps.sh" clang libclang-rt-14-dev
    can_fuzz || { echo "fuzz: clang still cannot build a fuzzer" >&2; exit 1; }
fi

flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -I"$root/src")
# Each harness with the few engine sources it stands on; nothing else of the game is needed.
declare -A sources=(
    [profile_reader]="src/engine/prefs/crc32.cpp src/engine/prefs/posix_file.cpp src/engine/prefs/prefs_file.cpp
                      src/engine/prefs/record_codec.cpp src/engine/core/log.cpp src/engine/core/math.cpp
                      src/engine/core/notice.cpp"
    [input_script]="src/engine/input/input.cpp src/engine/input/gamepad.cpp src/engine/input/scripted_input.cpp src/engine/core/math.cpp"
)

status=0
for name in profile_reader input_script; do
    files=("$root/tests/fuzz/${name}_fuzz.cpp")
    for f in ${sources[$name]}; do files+=("$root/$f"); done
    echo "fuzz: building $name"
    clang++ "${flags[@]}" "${files[@]}" -o "$out/$name"
    # The committed seeds stay as they are; what the fuzzer learns goes to a corpus of its own.
    corpus="$out/corpus-$name"
    mkdir -p "$corpus"
    echo "fuzz: running $name for ${seconds}s"
    if ! ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "$out/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$out/$name-" "$corpus" "$root/tests/fuzz/corpus/$name" \
        >"$out/$name.log" 2>&1; then
        echo "fuzz: $name FAILED; see $out/$name.log and $out/$name-*" >&2
        tail -n 40 "$out/$name.log" >&2
        status=1
        continue
    fi
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$name.log" | grep -o '[0-9]*$' || echo '?')"
    echo "fuzz: $name passed: $runs inputs in ${seconds}s"
done
exit "$status"
