// Simulation cost of one frame of the real match scene, headless and with no renderer:
//  - elimination (mode 4) just after its 80 bots have all been created; target 0.25 ms a frame;
//  - a long match where the player and 25 bots together carry about 10,000 segments; target 1 ms.
// Each repetition loads a fresh seeded scene, plays it to the measured moment, then times frames.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "scenarios/match_scenarios.hpp"

namespace {

void BM_EliminationJustAfterAllBotsSpawned(benchmark::State& state) {
    bench::Match match(4, 7 + static_cast<std::uint64_t>(state.range(0)));
    if (!bench::PlayUntilAllBotsSpawned(match)) state.SkipWithError("the 80 bots never all spawned");
    const int bots = bench::AvailableBots();
    for (auto _ : state) match.TimedFrame();
    state.counters["bots"] = bots;
    state.counters["segments"] = match.Segments();
}

constexpr int kLongSnakeStart = 60;
constexpr int kSegmentGoal = 10000;

void BM_LongMatchTenThousandSegments(benchmark::State& state) {
    const bench::StartingSegments start(kLongSnakeStart);
    bench::Match match(1, 11 + static_cast<std::uint64_t>(state.range(0)));
    const bool grown = bench::GrowUntilSegments(match, kSegmentGoal);
    const int before = match.Segments();
    const double growSeconds = static_cast<double>(match.Frames()) / 60.0;
    if (!grown) state.SkipWithError("the snakes never reached 10,000 segments");
    for (auto _ : state) match.TimedFrame();
    state.counters["segments_at_start"] = before;
    state.counters["segments_at_end"] = match.Segments();
    state.counters["player_alive"] = match.PlayerAlive() ? 1 : 0;
    state.counters["sim_seconds_to_grow"] = growSeconds;
}

}  // namespace

BENCHMARK(BM_EliminationJustAfterAllBotsSpawned)->Arg(0)->Arg(1)->Arg(2)->Iterations(60)->Unit(benchmark::kMillisecond);
// One seed: growing the field takes about a minute and a half of simulation.
BENCHMARK(BM_LongMatchTenThousandSegments)->Arg(0)->Iterations(120)->Unit(benchmark::kMillisecond);
