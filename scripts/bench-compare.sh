#!/usr/bin/env bash
# The performance figures of the current tree against an older one, measured in turn on this
# machine in one sitting, so a busy minute weighs on both sides alike.
#   scripts/bench-compare.sh [BASE_REV] [RUNS]      (defaults: 699e7c1, the code before the
#                                                    performance work, and 3 runs)
# Takes some 5-10 minutes: building the base the first time (a few minutes; later calls reuse
# it), then about a minute per run and side (3 runs: some 3-4 minutes of measuring; longer on a
# busy machine). It is kept out of CI for that reason.
#
# The base is checked out in a detached git worktree under build-compare/ (git-ignored) and built
# there with the same CMake settings as scripts/build.sh; it is rebuilt only when BASE_REV or the
# borrowed benchmark source (below) changed. The current tree is built with scripts/build.sh.
# Then each figure is measured RUNS times, alternating base and current (the side that goes first
# swaps every run), with the same command on both sides:
#   slowest/mean    per mode 0-4: bench/spikes_bench.cpp (`SlowestFrameOfAMatch/M`): the slowest
#                   frame of a seeded 3,600-frame match over its mean, from the first frame after
#                   the scene load (each frame the least of three replays). Borrowed by the base
#                   like the segments benchmark below. Target <= 4. (`--stats` of a headless run
#                   is no measure of this: its max also holds the frame that loads the scene.)
#   long match      `sa_bench --benchmark_filter=LongMatch`: ms per frame. Target: 1 ms with a
#                   margin, at most 0.7 ms in a quiet run.
#   segment slope   ms of a frame per 1,000 segments on the field, from
#                   bench/segments_bench.cpp (mode 1 seed 23, all snakes fed to 2,000 and to
#                   20,000 segments; slope = time difference / segment difference). The base
#                   has no such benchmark but has the same bench/scenarios API, so the CURRENT
#                   tree's segments_bench.cpp is copied into the base worktree and built against
#                   the base's code: the same measuring code over both engines. Target: current
#                   at most half the base, in every run.
#   fresh start     N fresh headless processes into a match (`--frames 1 --match 0`, a new
#                   profile each): the median wall time from spawn to exit on both sides, and
#                   the current tree's own "first-frame-ms" (main to the end of the first
#                   frame; the base prints none). Target: first frame <= 80 ms.
# The seeded state-hash of every mode (`--headless --match M --autopilot --seed 1 --frames 3600`)
# is compared too, once per side: the work must not change a match.
# Prints a table: figure, base min-max over runs, current min-max, ratio of the medians, target,
# met (every run meets it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
base_rev="${1:-699e7c1}"
runs="${2:-3}"
starts="${SA_COMPARE_STARTS:-15}"  # fresh processes per run and side
jobs="${SA_COMPARE_JOBS:-4}"       # build parallelism: the machine is shared
case "$runs" in '' | *[!0-9]* | 0) echo "bench-compare: RUNS must be a whole number >= 1" >&2; exit 2 ;; esac

cache="$root/build-compare"
base_src="$cache/base-src"
base_build="$cache/base-build"
work="$cache/work"
mkdir -p "$cache" "$work"
base_commit="$(git -C "$root" rev-parse --verify "$base_rev^{commit}")"

# ---------------------------------------------------------------- the base, built once
borrowed=(bench/segments_bench.cpp bench/spikes_bench.cpp)
stamp="$base_commit $(cd "$root" && cat "${borrowed[@]}" | sha1sum | cut -d' ' -f1)"
if [ ! -e "$base_src/.git" ]; then
  git -C "$root" worktree add --detach "$base_src" "$base_commit" >/dev/null
fi
if [ "$(git -C "$base_src" rev-parse HEAD)" != "$base_commit" ]; then
  git -C "$base_src" checkout --detach --force "$base_commit" >/dev/null
fi
for file in "${borrowed[@]}"; do
  if ! git -C "$base_src" cat-file -e "HEAD:$file" 2>/dev/null; then
    cp "$root/$file" "$base_src/$file"  # the base lacks it: measure it with today's source
  fi
done
if [ "$(cat "$cache/base.stamp" 2>/dev/null)" != "$stamp" ] || [ ! -x "$base_build/sa_bench" ]; then
  echo "bench-compare: building the base $base_rev in $base_build ..." >&2
  cmake -S "$base_src" -B "$base_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSA_WERROR=OFF >/dev/null
  cmake --build "$base_build" -j"$jobs" --target snake-arena sa_bench >"$cache/base-build.log" 2>&1 ||
    { tail -20 "$cache/base-build.log" >&2; exit 1; }
  echo "$stamp" >"$cache/base.stamp"
fi

# ---------------------------------------------------------------- the current tree
echo "bench-compare: building the current tree ..." >&2
built="$("$root/scripts/build.sh" -j"$jobs" 2>"$cache/current-build.log" | tail -n 1)" ||
  { tail -20 "$cache/current-build.log" >&2; exit 1; }
# Copies, so that a rebuild of build/ while this runs cannot change one side halfway.
cur_build="$cache/current-bin"
mkdir -p "$cur_build"
cp "$built/snake-arena" "$built/sa_bench" "$cur_build/"

# ---------------------------------------------------------------- measuring, in turn
export BASE_BIN="$base_build" CUR_BIN="$cur_build" RUNS="$runs" STARTS="$starts" WORK="$work"
export BASE_REV="$base_rev" BASE_COMMIT="${base_commit:0:9}" CUR_COMMIT="$(git -C "$root" rev-parse --short=9 HEAD)"
exec python3 - <<'PY'
import json, os, statistics, subprocess, sys, time

bins = {"base": os.environ["BASE_BIN"], "current": os.environ["CUR_BIN"]}
runs, starts, work = int(os.environ["RUNS"]), int(os.environ["STARTS"]), os.environ["WORK"]
results = {}  # figure -> side -> [value per run]
hashes = {"base": {}, "current": {}}

def note(side, fig, value):
    results.setdefault(fig, {"base": [], "current": []})[side].append(value)

def stats_of(text):
    out = {}
    for line in text.splitlines():
        key, _, value = line.partition(": ")
        if value: out[key.strip()] = value.strip()
    return out

def game(side, args, profile):
    if os.path.exists(profile): os.remove(profile)
    env = {k: v for k, v in os.environ.items() if k != "SA_JOBS"}
    done = subprocess.run([os.path.join(bins[side], "snake-arena"), *args, "--profile", profile, "--log", "/dev/null"],
                          capture_output=True, text=True, env=env)
    if os.path.exists(profile): os.remove(profile)
    if done.returncode != 0: sys.exit(f"bench-compare: {side} game failed: {' '.join(args)}\n{done.stderr[-2000:]}")
    return stats_of(done.stdout)

def bench(side, filt):
    done = subprocess.run([os.path.join(bins[side], "sa_bench"), f"--benchmark_filter={filt}", "--benchmark_format=json"],
                          capture_output=True, text=True)
    if done.returncode != 0: sys.exit(f"bench-compare: {side} sa_bench {filt} failed\n{done.stderr[-2000:]}")
    rows = [b for b in json.loads(done.stdout)["benchmarks"] if b.get("run_type", "iteration") == "iteration"]
    if not rows: sys.exit(f"bench-compare: {side} sa_bench has no benchmark matching {filt}")
    for b in rows:
        if b.get("error_occurred"): sys.exit(f"bench-compare: {side} {b['name']}: {b.get('error_message')}")
    return rows

def ms(b):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b["real_time"] * scale

def spikes(side):
    for b in bench(side, "SlowestFrameOfAMatch"):
        mode = int(b["name"].split("/")[1])
        note(side, f"mode {mode} slowest/mean", float(b["max_over_mean"]))

def state_hashes(side):
    for mode in range(5):
        s = game(side, ["--headless", "--match", str(mode), "--autopilot", "--seed", "1", "--frames", "3600", "--stats"],
                 os.path.join(work, f"{side}-match.dat"))
        hashes[side][mode] = s.get("state-hash", "?")

def long_match(side):
    note(side, "long match, ms/frame", ms(bench(side, "LongMatch")[0]))

def slope(side):
    rows = {int(b["name"].split("/")[1]): b for b in bench(side, "SegmentsOnTheField/(2000|20000)/")}
    lo, hi = rows[2000], rows[20000]
    segs = hi["segments_at_start"] - lo["segments_at_start"]
    note(side, "ms per 1,000 segments", (ms(hi) - ms(lo)) / max(segs, 1) * 1000.0)

def fresh(side):
    walls, firsts = [], []
    for i in range(starts):
        t0 = time.perf_counter()
        s = game(side, ["--headless", "--frames", "1", "--match", "0", "--seed", "1", "--stats"],
                 os.path.join(work, f"{side}-start.dat"))
        walls.append((time.perf_counter() - t0) * 1000.0)
        if "first-frame-ms" in s: firsts.append(float(s["first-frame-ms"]))
    note(side, f"fresh start wall ms (median of {starts})", statistics.median(walls))
    if firsts: note(side, f"first frame ms (median of {starts})", statistics.median(firsts))

figures = [spikes, long_match, slope, fresh]
began = time.time()
for side in ("base", "current"): state_hashes(side)
for run in range(runs):
    order = ["base", "current"] if run % 2 == 0 else ["current", "base"]
    for measure in figures:
        for side in order:
            print(f"bench-compare: run {run + 1}/{runs}, {measure.__name__}, {side}", file=sys.stderr, flush=True)
            measure(side)

def target(fig):
    if "slowest/mean" in fig: return "<= 4", lambda b, c: c <= 4
    if fig.startswith("long match"): return "<= 0.7 ms", lambda b, c: c <= 0.7
    if fig.startswith("ms per 1,000"): return "<= base/2", lambda b, c: b is not None and c <= 0.5 * b
    if fig.startswith("first frame"): return "<= 80 ms", lambda b, c: c <= 80.0
    return "-", None

def span(values):
    return "-" if not values else f"{min(values):.3f}-{max(values):.3f}" if min(values) < 10 else f"{min(values):.1f}-{max(values):.1f}"

print(f"base {os.environ['BASE_REV']} ({os.environ['BASE_COMMIT']}) against current {os.environ['CUR_COMMIT']}: "
      f"{runs} runs in turn, {time.time() - began:.0f} s, load average {os.getloadavg()[0]:.1f} at the end")
rows = [("figure", "base", "current", "ratio", "target", "met")]
for fig, sides in results.items():
    b, c = sides["base"], sides["current"]
    ratio = f"{statistics.median(c) / statistics.median(b):.2f}" if b and c and statistics.median(b) else "-"
    goal, check = target(fig)
    met = "-"
    if check and c:
        pairs = [(b[i] if i < len(b) else None, c[i]) for i in range(len(c))]
        met = "yes" if all(check(x, y) for x, y in pairs) else "no"
    rows.append((fig, span(b), span(c), ratio, goal, met))
same = all(hashes["base"].get(m) == hashes["current"].get(m) for m in range(5))
rows.append(("state-hash, modes 0-4", " ".join(hashes["base"].get(m, "?")[:6] for m in range(5)),
             " ".join(hashes["current"].get(m, "?")[:6] for m in range(5)), "-", "unchanged", "yes" if same else "no"))
widths = [max(len(r[i]) for r in rows) for i in range(6)]
for r in rows:
    print("  ".join(cell.ljust(widths[i]) for i, cell in enumerate(r)).rstrip())
PY
