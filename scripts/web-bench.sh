#!/usr/bin/env bash
# Times the match scenarios (elimination just after its 80 bots have spawned; the long match at
# 10,000 segments) natively and in headless Chromium in one run on this machine, and prints
# scenario, native ms/frame, browser ms/frame and their ratio. Both sides run the same runner
# (bench/scenarios/scenario_runner.cpp): natively as build/sa_scenarios, built with sa_bench's
# flags; in the browser as build-web/bench/scenarios.js, built with the game's browser flags, on
# the page of web/bench/. Each scenario runs in a fresh process or page, native and browser in turn.
#
# Not part of CI: it takes minutes (the long match grows its field first, on both sides).
#   scripts/web-bench.sh     SA_BENCH_FRAMES=N frames timed per round (300)
#                            SA_BENCH_ROUNDS=N rounds per scenario, each from a fresh scene (4)
# Installs what it needs as scripts/web-test.sh does; SA_BENCH_SKIP_BUILD=1 reuses both builds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tests="$root/web/test"
frames="${SA_BENCH_FRAMES:-300}"
rounds="${SA_BENCH_ROUNDS:-4}"
scenarios=(elimination long-match)

# shellcheck source=scripts/browser-tools.sh
. "$root/scripts/browser-tools.sh"

native_dir="${SA_BUILD_DIR:-$root/build}"
web_dir="${SA_WEB_BUILD_DIR:-$root/build-web}"
if [ "${SA_BENCH_SKIP_BUILD:-0}" != 1 ]; then
  echo "Building the native runner..." >&2
  native_dir="$("$root/scripts/build.sh" --target sa_scenarios 2>/tmp/web-bench-native-build.log)" ||
    { tail -20 /tmp/web-bench-native-build.log >&2; exit 1; }
  echo "Building the browser build and its runner..." >&2
  "$root/scripts/web.sh" >&2
  NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs" \
    cmake --build "$web_dir" --target sa_scenarios -j"${CMAKE_BUILD_PARALLEL_LEVEL:-4}" >/dev/null
fi
# The bench page beside the runner; not part of the game's site, which web.sh copies apart.
cp "$root/web/bench/index.html" "$root/web/bench/bench.js" "$web_dir/bench/"

results="$(mktemp)"
trap 'rm -f "$results"' EXIT
for s in "${scenarios[@]}"; do
  echo "Timing $s natively..." >&2
  "$native_dir/sa_scenarios" "$s" "$frames" "$rounds" | tee -a "$results" >&2
  echo "Timing $s in Chromium..." >&2
  node "$root/web/bench/run_in_chromium.js" "$web_dir/bench" "$s:$frames:$rounds" | tee -a "$results" >&2
done

node - "$results" <<'JS'
const lines = require('fs').readFileSync(process.argv[2], 'utf8').split('\n').filter((l) => l.startsWith('{'));
const runs = lines.map((l) => JSON.parse(l));
const rounds = Math.max(...runs.map((r) => r.round));
const pick = (s, b, round) => runs.find((r) => r.scenario === s && r.build === b && r.round === round);
// The warm round (any after the first) with the lowest mean: on a shared machine, the round the
// fewest other processes got in the way of. Both builds are chosen alike.
const bestWarm = (s, b) => runs.filter((r) => r.scenario === s && r.build === b && (r.round > 1 || rounds === 1))
    .reduce((best, r) => (best && best.mean_ms <= r.mean_ms ? best : r), null);
const ms = (v) => v.toFixed(3).padStart(6);
const x = (v) => `${v.toFixed(2)}x`.padStart(6);
console.log('');
console.log('                            native ms/frame         browser ms/frame        ratio          browser, 1st round');
console.log('scenario        segments    mean    p50    p99      mean    p50    p99      mean    p50    mean  ratio');
// The two builds may round a few results differently, so their matches can part after a while;
// the segments each timed stretch starts with (native / browser) show how alike the fields are.
for (const s of [...new Set(runs.map((r) => r.scenario))]) {
  const n = bestWarm(s, 'native');
  const w = bestWarm(s, 'wasm');
  const first = pick(s, 'wasm', 1);
  const nativeFirst = pick(s, 'native', 1);
  const segments = n.segments_at_start === w.segments_at_start ? `${n.segments_at_start}` :
      `${n.segments_at_start}/${w.segments_at_start}`;
  console.log(`${s.padEnd(12)} ${segments.padStart(11)}  ${ms(n.mean_ms)} ${ms(n.p50_ms)} ${ms(n.p99_ms)}` +
      `    ${ms(w.mean_ms)} ${ms(w.p50_ms)} ${ms(w.p99_ms)}    ${x(w.mean_ms / n.mean_ms)} ${x(w.p50_ms / n.p50_ms)}` +
      `    ${ms(first.mean_ms)} ${x(first.mean_ms / nativeFirst.mean_ms)}`);
}
console.log(`(${runs[0].frames} frames timed per round, ${rounds} rounds, each from a fresh scene in the same process or`);
console.log(' page; the main columns are the fastest round after the first on each side, when the browser runs');
console.log(' code it has already compiled and tiered up;');
console.log(' ratio = browser / native, target at most 2x; the last two columns are the browser\'s first round,');
console.log(' as a page that has just loaded plays it, against the native first round)');
JS
