// Times one seeded match scenario frame by frame and prints one JSON line of milliseconds per
// frame. The same file builds natively (sa_scenarios) and for the browser (build-web/bench/), so
// scripts/web-bench.sh can set the browser's frame against the native one on the same machine in
// the same run; it uses no benchmark library, which the browser build does not have.
//
//   sa_scenarios SCENARIO [FRAMES [ROUNDS]]     SCENARIO: elimination | long-match
//
// prints one line per round, each played from a fresh scene (defaults: 300 frames, 1 round).
//
// elimination: mode 4, seed 7, timed from the frame its 80 bots have all been created.
// long-match:  mode 1, seed 11, snakes starting at 60 segments, timed once the field carries
//              10,000 segments.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "scenarios/match_scenarios.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultFrames = 300;
constexpr int kMaxFrames = 1000000;
constexpr int kMaxRounds = 100;
constexpr int kLongMatchStartSegments = 60;
constexpr int kLongMatchSegmentGoal = 10000;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// The nearest-rank percentile of sorted values.
double Percentile(const std::vector<double>& sorted, double fraction) {
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size(), std::max<std::size_t>(rank, 1)) - 1];
}

std::vector<double> TimeFrames(bench::Match& match, int frames) {
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const Clock::time_point start = Clock::now();
        match.TimedFrame();
        times.push_back(MillisecondsSince(start));
    }
    return times;
}

/// The slowest few frames as "[index, ms]" pairs in frame order, to tell a steady cost from spikes.
std::string SlowestFrames(const std::vector<double>& times) {
    constexpr std::size_t kShown = 5;
    std::vector<std::size_t> order(times.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const std::size_t shown = std::min(kShown, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
                      [&](std::size_t a, std::size_t b) { return times[a] > times[b]; });
    order.resize(shown);
    std::sort(order.begin(), order.end());
    std::string text;
    char pair[48];
    for (std::size_t i : order) {
        std::snprintf(pair, sizeof pair, "%s[%zu,%.3f]", text.empty() ? "" : ",", i, times[i]);
        text += pair;
    }
    return text;
}

#if defined(__EMSCRIPTEN__)
constexpr const char* kBuild = "wasm";
#else
constexpr const char* kBuild = "native";
#endif

struct Outcome {
    bool ready = false;
    const char* problem = "";
    int segmentsAtStart = 0;
    std::vector<double> times;
    int segmentsAtEnd = 0;
};

Outcome Elimination(int frames) {
    Outcome out;
    bench::Match match(4, 7);
    out.ready = bench::PlayUntilAllBotsSpawned(match);
    if (!out.ready) {
        out.problem = "the 80 bots never all spawned";
        return out;
    }
    out.segmentsAtStart = match.Segments();
    out.times = TimeFrames(match, frames);
    out.segmentsAtEnd = match.Segments();
    return out;
}

Outcome LongMatch(int frames) {
    Outcome out;
    const bench::StartingSegments start(kLongMatchStartSegments);
    bench::Match match(1, 11);
    out.ready = bench::GrowUntilSegments(match, kLongMatchSegmentGoal);
    if (!out.ready) {
        out.problem = "the snakes never reached 10,000 segments";
        return out;
    }
    out.segmentsAtStart = match.Segments();
    out.times = TimeFrames(match, frames);
    out.segmentsAtEnd = match.Segments();
    return out;
}

int Usage(const char* why) {
    std::fprintf(stderr,
                 "sa_scenarios: %s\nusage: sa_scenarios elimination|long-match [FRAMES 1..%d [ROUNDS 1..%d]]\n", why,
                 kMaxFrames, kMaxRounds);
    return 2;
}

/// A whole number in [low, high] from `text`, or `fallback` when there is no text; -1 when bad.
int WholeNumber(const char* text, int low, int high, int fallback) {
    if (!text) return fallback;
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < low || parsed > high) return -1;
    return static_cast<int>(parsed);
}

void PrintRound(const std::string& scenario, int round, const Outcome& out, double totalMs) {
    if (!out.ready) {
        std::printf("{\"scenario\":\"%s\",\"build\":\"%s\",\"round\":%d,\"error\":\"%s\"}\n", scenario.c_str(), kBuild,
                    round, out.problem);
        std::fflush(stdout);
        return;
    }
    double sum = 0;
    for (double t : out.times) sum += t;
    std::vector<double> sorted = out.times;
    std::sort(sorted.begin(), sorted.end());
    std::printf(
        "{\"scenario\":\"%s\",\"build\":\"%s\",\"round\":%d,\"frames\":%zu,\"mean_ms\":%.4f,\"p50_ms\":%.4f,"
        "\"p99_ms\":%.4f,\"max_ms\":%.4f,\"segments_at_start\":%d,\"segments_at_end\":%d,\"total_ms\":%.1f,"
        "\"slowest\":[%s]}\n",
        scenario.c_str(), kBuild, round, out.times.size(), sum / static_cast<double>(out.times.size()),
        Percentile(sorted, 0.50), Percentile(sorted, 0.99), sorted.back(), out.segmentsAtStart, out.segmentsAtEnd,
        totalMs, SlowestFrames(out.times).c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) return Usage("give a scenario and, if you like, a frame count and a number of rounds");
    const std::string scenario = argv[1];
    Outcome (*play)(int) = nullptr;
    if (scenario == "elimination") {
        play = Elimination;
    } else if (scenario == "long-match") {
        play = LongMatch;
    } else {
        return Usage("unknown scenario");
    }
    const int frames = WholeNumber(argc > 2 ? argv[2] : nullptr, 1, kMaxFrames, kDefaultFrames);
    if (frames < 0) return Usage("the frame count is not a whole number in range");
    const int rounds = WholeNumber(argc > 3 ? argv[3] : nullptr, 1, kMaxRounds, 1);
    if (rounds < 0) return Usage("the number of rounds is not a whole number in range");

    // Each round plays the scenario from a fresh scene. Later rounds run code that the first one
    // has warmed: in the browser that is the difference between code the engine is still
    // compiling or tiering up and the code a player gets once a match has run for a while.
    for (int round = 1; round <= rounds; ++round) {
        const Clock::time_point start = Clock::now();
        const Outcome out = play(frames);
        PrintRound(scenario, round, out, MillisecondsSince(start));
        if (!out.ready) return 1;
    }
    return 0;
}
