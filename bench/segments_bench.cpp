// What a frame of the real match costs per segment on the field: one seeded match (mode 1, the
// long match's) whose snakes are all fed until they carry 2,000, 11,000 and 20,000 segments in
// all, with the frame timed at each. Every argument replays the same seeded match from the start,
// so the smaller fields are the same match at an earlier moment. The cost per segment is the slope
// between two of them, which leaves out what a frame costs whatever the snakes' length (bots'
// thinking, pellets, the HUD):
//     (time at 20,000 - time at 2,000) / (segments at 20,000 - segments at 2,000)
// computed from the runs' times and their segments_at_start counters.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "scenarios/match_scenarios.hpp"

namespace {

// Short snakes at the start, so that even the smallest field is mostly grown segments.
constexpr int kSnakeStart = 20;

void BM_SegmentsOnTheField(benchmark::State& state) {
    const bench::StartingSegments start(kSnakeStart);
    bench::Match match(1, 23);
    const int goal = static_cast<int>(state.range(0));
    if (!bench::GrowUntilSegments(match, goal)) state.SkipWithError("the snakes never carried the segments asked for");
    const int before = match.Segments();
    for (auto _ : state) match.TimedFrame();
    state.counters["segments_at_start"] = before;
    state.counters["segments_at_end"] = match.Segments();
    state.counters["player_alive"] = match.PlayerAlive() ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_SegmentsOnTheField)->Arg(2000)->Arg(11000)->Arg(20000)->Iterations(120)->Unit(benchmark::kMillisecond);
