// The slowest frames of a whole seeded match, one benchmark per mode: 3,600 frames (a minute of
// play) from the first frame after the scene was built, each timed on its own. Target: the
// slowest frame at most 4x the mean. Counters: mean, p99.9 and max in ms, max/mean, the frame
// that was slowest (1 is the frame that runs every Start of the scene), and the slowest of the
// frames after frame 1 over the mean, with its number.
// A seeded match replays exactly, frame for frame, so it is played three times and each frame
// counts with the least of its three times: a preemption or a busy neighbour only ever adds, and
// one of them in a single frame would otherwise decide the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/platform/frame_stats.hpp"
#include "scenarios/match_scenarios.hpp"

namespace {

constexpr int kFrames = 3600;
constexpr int kReplays = 3;
constexpr std::uint64_t kSeed = 1;

// Milliseconds of each frame of one match.
std::vector<double> PlayOneMatch(int mode) {
    bench::Match match(mode, kSeed);
    std::vector<double> ms(kFrames);
    for (double& frame : ms) {
        const auto begin = std::chrono::steady_clock::now();
        match.TimedFrame();
        const auto end = std::chrono::steady_clock::now();
        frame = std::chrono::duration<double, std::milli>(end - begin).count();
    }
    return ms;
}

void BM_SlowestFrameOfAMatch(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    std::vector<double> best;
    for (auto _ : state) {
        best = PlayOneMatch(mode);
        for (int r = 1; r < kReplays; ++r) {
            const std::vector<double> again = PlayOneMatch(mode);
            for (std::size_t f = 0; f < best.size(); ++f) best[f] = std::min(best[f], again[f]);
        }
    }
    engine::FrameStats stats;
    for (double ms : best) stats.Add(ms);
    const auto slowest = std::max_element(best.begin(), best.end());
    state.counters["mean_ms"] = stats.Mean();
    state.counters["p999_ms"] = stats.Quantile(0.999);
    state.counters["max_ms"] = stats.Max();
    state.counters["max_over_mean"] = stats.Mean() > 0 ? stats.Max() / stats.Mean() : 0;
    state.counters["slowest_frame"] = static_cast<double>(slowest - best.begin() + 1);
    // The same ratio without frame 1, whose work (every Start of the scene) no later frame repeats.
    const auto laterSlowest = std::max_element(best.begin() + 1, best.end());
    state.counters["later_max_over_mean"] = stats.Mean() > 0 ? *laterSlowest / stats.Mean() : 0;
    state.counters["later_slowest_frame"] = static_cast<double>(laterSlowest - best.begin() + 1);
}

}  // namespace

BENCHMARK(BM_SlowestFrameOfAMatch)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);
