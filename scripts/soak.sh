#!/usr/bin/env bash
# A long unattended run: autopilot matches in endless mode (1) headless, at full speed, for about
# MINUTES of wall-clock time (default 5), which is hours of game time. A fresh match is started
# every two minutes of game time (the developer reload key, through a scripted input), so the
# run stays at a steady state instead of one snake growing without end, and scene loads and saves
# are exercised all along. Samples the process's resident memory from /proc every two seconds
# and prints its frame-time statistics at the end. Fails when the run fails or when memory after
# the warm-up (the first fifth, at least five samples) grows by more than SA_SOAK_MAX_GROWTH_MB
# (default 8).
#   scripts/soak.sh [MINUTES]
set -euo pipefail
minutes="${1:-5}"
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${SA_BINARY:-$root/build/snake-arena}"
bound_kb=$(( ${SA_SOAK_MAX_GROWTH_MB:-8} * 1024 ))
[ -x "$bin" ] || "$root/scripts/build.sh" >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
match_frames=7200
run=(--headless --dev --match 1 --autopilot --seed "${SA_SOAK_SEED:-1}" --profile "$work/profile.dat" --stats
     --input "$work/reloads.txt")
# Plenty of reloads for any length; a script line costs nothing until its frame comes.
for (( f = match_frames; f <= 200000000 && f <= match_frames * 40000; f += match_frames )); do
    printf '%d key_down r\n%d key_up r\n' "$f" $(( f + 1 ))
done >"$work/reloads.txt"

# How many frames fill the time: one whole match measures this machine's speed.
start=$(date +%s%N)
"$bin" "${run[@]}" --frames "$match_frames" --log "$work/calibrate.log" >/dev/null 2>&1
per_frame_ns=$(( ($(date +%s%N) - start) / match_frames + 1 ))
frames=$(( minutes * 60 * 1000000000 / per_frame_ns ))
echo "soak: $minutes min, $frames frames ($(( frames / 216000 )) h of game time, $(( frames / match_frames )) matches)," \
     "memory bound +$(( bound_kb / 1024 )) MB"

rm -f "$work/profile.dat"
# The log goes to its file only: the game's own lines are not the soak's output.
"$bin" "${run[@]}" --frames "$frames" --log "$work/soak.log" >"$work/stats.txt" 2>/dev/null &
pid=$!
samples=()
began=$(date +%s)
while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$rss" ] && samples+=("$rss")
    sleep 2
    # A run far slower than its calibration is a fault of its own; do not wait for ever.
    if [ $(( $(date +%s) - began )) -gt $(( minutes * 180 + 60 )) ]; then
        kill "$pid"
        echo "soak: FAILED: still running after three times the planned time (frames grew slower)" >&2
        exit 1
    fi
done
code=0
wait "$pid" || code=$?
if [ "$code" != 0 ]; then
    echo "soak: FAILED: the run exited with $code; the log's end:" >&2
    tail -n 20 "$work/soak.log" >&2
    exit 1
fi
count=${#samples[@]}
if [ "$count" -lt 4 ]; then
    echo "soak: FAILED: only $count memory samples; run longer" >&2
    exit 1
fi

warm=$(( count / 5 )); [ "$warm" -lt 5 ] && warm=5; [ "$warm" -ge "$count" ] && warm=$(( count - 1 ))
baseline=0; peak=0; final=0
for i in "${!samples[@]}"; do
    s=${samples[$i]}
    if [ "$i" -lt "$warm" ]; then [ "$s" -gt "$baseline" ] && baseline=$s
    else [ "$s" -gt "$peak" ] && peak=$s; fi
    final=$s
done
growth=$(( peak - baseline ))
grep -E '^(frames|sim-ms-[a-z0-9.]+|live-snakes|trigger-volumes|scene):' "$work/stats.txt" | sed 's/^/soak: /'
echo "soak: rss after warm-up ${baseline} kB, peak after it ${peak} kB, last ${final} kB, growth ${growth} kB over $count samples"
if [ "$growth" -gt "$bound_kb" ]; then
    echo "soak: FAILED: memory grew by ${growth} kB after the warm-up (bound ${bound_kb} kB)" >&2
    exit 1
fi
echo "soak: passed"
