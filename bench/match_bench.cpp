// Simulation cost of one frame of the real match scene, headless and with no renderer:
//  - elimination (mode 4) just after its 80 bots have all been created; target 0.25 ms a frame;
//  - a long match where the player and 25 bots together carry about 10,000 segments; target 1 ms.
// Each repetition loads a fresh seeded scene, plays it to the measured moment, then times frames.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bots/bot_spawner.hpp"
#include "content/run_objects.hpp"
#include "content/scenes.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "match/game_controller.hpp"
#include "match/snake.hpp"
#include "profile/profile_store.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Match {
    std::unique_ptr<engine::Runtime> runtime;
    std::int64_t frames = 0;

    Match(int mode, std::uint64_t seed) {
        engine::log::SetStderrEnabled(false);
        Zendrik::ProfileStore::UseInMemoryOnly();
        Zendrik::ProfileStore::WriteInt("GameModeID", mode);
        engine::Random::Seed(seed);
        runtime = std::make_unique<engine::Runtime>();
        content::LaunchSettings launch;
        launch.autopilot = true;
        content::RegisterScenes(*runtime, launch);
        content::EnsureRunObjects(*runtime);  // what the start-up scene leaves for the match
        runtime->LoadSceneNow("Game");
    }
    ~Match() {
        runtime.reset();
        engine::log::SetStderrEnabled(true);
    }
    void Frame() {
        runtime->Frame(kFrame);
        engine::Input::State().EndFrame();
        ++frames;
    }
    // Out of line, so a profiler can single out the timed frames from the set-up:
    // valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimedFrame*'
    __attribute__((noinline)) void TimedFrame() { Frame(); }
    int Segments() const {
        int n = 0;
        for (const Zendrik::Snake* s : runtime->FindObjectsOfType<Zendrik::Snake>()) n += s->GetBodypartsCount();
        return n;
    }
    bool PlayerAlive() const { return Zendrik::GameController::GetMainPlayer() != nullptr; }
};

void BM_EliminationJustAfterAllBotsSpawned(benchmark::State& state) {
    Match match(4, 7 + static_cast<std::uint64_t>(state.range(0)));
    while (Zendrik::BotSpawner::masterBotCounter < 80 && match.frames < 60 * 30) match.Frame();
    if (Zendrik::BotSpawner::masterBotCounter < 80) state.SkipWithError("the 80 bots never all spawned");
    const int bots = Zendrik::BotSpawner::instance ? Zendrik::BotSpawner::instance->GetAvailableBotsCount() : 0;
    for (auto _ : state) match.TimedFrame();
    state.counters["bots"] = bots;
    state.counters["segments"] = match.Segments();
}

// A long match grows its snakes over minutes. Here every snake is fed a segment every 8 frames
// from a start of 60, faster than any bot eats yet slow enough for the chains to stretch out as
// they would in play (segments made faster than their followers settle pile up at the tail),
// until the player and the bots carry about 10,000 segments together.
constexpr int kLongSnakeStart = 60;
constexpr int kFeedEveryFrames = 8;
constexpr int kSegmentGoal = 10000;

void BM_LongMatchTenThousandSegments(benchmark::State& state) {
    const std::int32_t savedStart = Zendrik::GameController::defaultBodyParts;
    Zendrik::GameController::defaultBodyParts = kLongSnakeStart;
    {
        Match match(1, 11 + static_cast<std::uint64_t>(state.range(0)));
        for (int segments = 0; segments < kSegmentGoal && match.frames < 60 * 400;) {
            match.Frame();
            if (match.frames % kFeedEveryFrames != 0) continue;
            const std::vector<Zendrik::Snake*> snakes = match.runtime->FindObjectsOfType<Zendrik::Snake>();
            segments = 0;
            for (const Zendrik::Snake* s : snakes) segments += s->GetBodypartsCount();
            if (segments < kSegmentGoal)
                for (Zendrik::Snake* s : snakes) s->AddBodypart(1);
        }
        const int before = match.Segments();
        const double growSeconds = static_cast<double>(match.frames) / 60.0;
        if (before < kSegmentGoal) state.SkipWithError("the snakes never reached 10,000 segments");
        for (auto _ : state) match.TimedFrame();
        state.counters["segments_at_start"] = before;
        state.counters["segments_at_end"] = match.Segments();
        state.counters["player_alive"] = match.PlayerAlive() ? 1 : 0;
        state.counters["sim_seconds_to_grow"] = growSeconds;
    }
    Zendrik::GameController::defaultBodyParts = savedStart;
}

}  // namespace

BENCHMARK(BM_EliminationJustAfterAllBotsSpawned)->Arg(0)->Arg(1)->Arg(2)->Iterations(60)->Unit(benchmark::kMillisecond);
// One seed: growing the field takes about a minute and a half of simulation.
BENCHMARK(BM_LongMatchTenThousandSegments)->Arg(0)->Iterations(120)->Unit(benchmark::kMillisecond);
