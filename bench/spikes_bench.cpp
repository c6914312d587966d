// The slowest frames of a whole seeded match, one benchmark per mode: 3,600 frames (a minute of
// play) from the first frame after the scene was built, each timed on its own. Target: the
// slowest frame at most 4x the mean. Counters: mean, p99.9 and max in ms, their ratio, and the
// frame that was slowest (1 is the frame that runs every Start of the scene).
// A ratio from one run is at the mercy of one preemption, so each figure is the median of three
// matches played in turn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>

#include "engine/platform/frame_stats.hpp"
#include "scenarios/match_scenarios.hpp"

namespace {

constexpr int kFrames = 3600;
constexpr int kRuns = 3;
constexpr std::uint64_t kSeed = 1;

struct MatchFigures {
    double mean = 0;
    double p999 = 0;
    double max = 0;
    double ratio = 0;
    std::int64_t slowestFrame = 0;
};

MatchFigures PlayOneMatch(int mode) {
    bench::Match match(mode, kSeed);
    engine::FrameStats stats;
    MatchFigures out;
    for (int i = 0; i < kFrames; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        match.TimedFrame();
        const auto end = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(end - begin).count();
        if (ms > stats.Max() || i == 0) out.slowestFrame = match.Frames();
        stats.Add(ms);
    }
    out.mean = stats.Mean();
    out.p999 = stats.Quantile(0.999);
    out.max = stats.Max();
    out.ratio = out.mean > 0 ? out.max / out.mean : 0;
    return out;
}

template <class Field>
double MedianOf(std::array<MatchFigures, kRuns> runs, Field field) {
    std::sort(runs.begin(), runs.end(), [&](const auto& a, const auto& b) { return a.*field < b.*field; });
    return static_cast<double>(runs[kRuns / 2].*field);
}

void BM_SlowestFrameOfAMatch(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    std::array<MatchFigures, kRuns> runs{};
    for (auto _ : state)
        for (MatchFigures& run : runs) run = PlayOneMatch(mode);
    state.counters["mean_ms"] = MedianOf(runs, &MatchFigures::mean);
    state.counters["p999_ms"] = MedianOf(runs, &MatchFigures::p999);
    state.counters["max_ms"] = MedianOf(runs, &MatchFigures::max);
    state.counters["max_over_mean"] = MedianOf(runs, &MatchFigures::ratio);
    // The run whose ratio is the median says which frame it was.
    std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.ratio < b.ratio; });
    state.counters["slowest_frame"] = static_cast<double>(runs[kRuns / 2].slowestFrame);
}

}  // namespace

BENCHMARK(BM_SlowestFrameOfAMatch)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);
