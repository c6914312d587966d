#!/usr/bin/env bash
# Balancing tournament: N seeded headless matches per game mode (seeds 1..N, modes 0..4), the
# player's snake on autopilot, one process per match on every core. Writes the matches' records
# as one CSV and a page of plots that opens offline (the plotting library is inlined).
#   scripts/tournament.sh N [OUT_DIR]      (OUT_DIR defaults to build/tournament)
# Builds the game if needed (scripts/build.sh) and installs the pinned plotting library from
# tools/tournament/package-lock.json on first use.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
usage() { echo "usage: scripts/tournament.sh N [OUT_DIR]   (N matches per mode, 1 to 10000)" >&2; exit 2; }
[ $# -ge 1 ] && [ $# -le 2 ] || usage
n="$1"
[[ "$n" =~ ^[0-9]+$ ]] && [ "$n" -ge 1 ] && [ "$n" -le 10000 ] || usage
out="${2:-$root/build/tournament}"
mkdir -p "$out" 2>/dev/null || { echo "tournament: cannot make the folder $out" >&2; exit 2; }
out="$(cd "$out" && pwd)"

build="$("$root/scripts/build.sh")"
game="$build/snake-arena"
[ -x "$game" ] || { echo "tournament: the build did not leave $game" >&2; exit 1; }

command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 || "$root/scripts/deps.sh" nodejs npm
tools="$root/tools/tournament"
stamp="$tools/node_modules/.installed-lock"
if ! cmp -s "$tools/package-lock.json" "$stamp" 2>/dev/null; then
  (cd "$tools" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  cp "$tools/package-lock.json" "$stamp"
fi

runs="$out/runs"
rm -rf "$runs"
mkdir -p "$runs"
# A countdown match ends after 120 s (7200 frames) and a few start-up frames; the endless and the
# elimination modes end only with a death or the last bot, so they get ten minutes and a run
# still going then is reported as unfinished.
export game runs
play_one() {
  local mode="$1" seed="$2" frames=36000
  case "$mode" in 0|2|3) frames=7500 ;; esac
  local name="$runs/m${mode}-s${seed}"
  if ! "$game" --headless --match "$mode" --autopilot --seed "$seed" --frames "$frames" \
      --profile "$name.profile" --log "$name.log" --report "$name.csv" >/dev/null 2>"$name.err"; then
    echo "tournament: mode $mode seed $seed failed:" >&2
    cat "$name.err" >&2
    return 1
  fi
}
export -f play_one

started=$SECONDS
echo "tournament: $((n * 5)) matches ($n per mode) on $(nproc) cores..." >&2
for mode in 0 1 2 3 4; do
  for seed in $(seq 1 "$n"); do echo "$mode $seed"; done
done | xargs -P "$(nproc)" -n 2 bash -c 'play_one "$1" "$2"' _

csv="$out/tournament.csv"
first="$runs/m0-s1.csv"
head -n 1 "$first" >"$csv"
for mode in 0 1 2 3 4; do
  for seed in $(seq 1 "$n"); do
    f="$runs/m${mode}-s${seed}.csv"
    [ "$(head -n 1 "$f")" = "$(head -n 1 "$first")" ] || { echo "tournament: $f has other columns" >&2; exit 1; }
    tail -n +2 "$f" >>"$csv"
  done
done

page="$out/tournament.html"
node "$tools/make_page.js" "$csv" "$page"
echo "tournament: $((n * 5)) matches in $((SECONDS - started)) s" >&2
echo "CSV:  $csv"
echo "page: $page"
