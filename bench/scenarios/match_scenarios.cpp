/*
 * Plays a seeded match scene and brings it to a state worth timing. Match owns the runtime and
 * counts the frames it steps, while the free functions drive it through Frame until a goal or a
 * frame limit is reached. The profile, the random generator and the default segment count are
 * shared by the whole process, so a StartingSegments must exist before the snakes it should
 * affect, and matches are best played one at a time.
 */
#include "scenarios/match_scenarios.hpp"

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

namespace bench {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBotsInElimination = 80;
// Limits count from the match's first frame: 1,800 frames are 30 simulated seconds, and 24,000 are
// 400.
constexpr std::int64_t kSpawnLimitFrames = 60 * 30;
constexpr std::int64_t kGrowLimitFrames = 60 * 400;
}  // namespace

Match::Match(int mode, std::uint64_t seed) {
    engine::log::SetStderrEnabled(false);
    // Switched before the write below, so that the mode goes to the in-memory profile.
    Zendrik::ProfileStore::UseInMemoryOnly();
    Zendrik::ProfileStore::WriteInt("GameModeID", mode);
    // Seeded before the scene loads, so that random draws made while loading repeat as well.
    engine::Random::Seed(seed);
    runtime_ = std::make_unique<engine::Runtime>();
    content::LaunchSettings launch;
    launch.autopilot = true;
    content::RegisterScenes(*runtime_, launch);
    content::EnsureRunObjects(*runtime_);  // what the start-up scene leaves for the match
    runtime_->LoadSceneNow("Game");
}

Match::~Match() {
    // Reset by hand: left to the member's own destruction, the runtime would go down after logging
    // is back on.
    runtime_.reset();
    engine::log::SetStderrEnabled(true);
}

void Match::Frame() {
    runtime_->Frame(kFrame);
    engine::Input::State().EndFrame();
    ++frames_;
}

void Match::TimedFrame() { Frame(); }

int Match::Segments() const {
    int n = 0;
    for (const Zendrik::Snake* s : runtime_->FindObjectsOfType<Zendrik::Snake>()) n += s->GetBodypartsCount();
    return n;
}

bool Match::PlayerAlive() const { return Zendrik::GameController::GetMainPlayer() != nullptr; }

bool PlayUntilAllBotsSpawned(Match& match) {
    while (Zendrik::BotSpawner::masterBotCounter < kBotsInElimination && match.Frames() < kSpawnLimitFrames)
        match.Frame();
    return Zendrik::BotSpawner::masterBotCounter >= kBotsInElimination;
}

int AvailableBots() {
    return Zendrik::BotSpawner::instance ? Zendrik::BotSpawner::instance->GetAvailableBotsCount() : 0;
}

bool GrowUntilSegments(Match& match, int goal, int feedEveryFrames) {
    // The count is refreshed only on feeding frames, so at 9,990 of 10,000 every snake is fed once
    // more and the loop runs at least another feedEveryFrames frames, which must not be zero.
    for (int segments = 0; segments < goal && match.Frames() < kGrowLimitFrames;) {
        match.Frame();
        if (match.Frames() % feedEveryFrames != 0) continue;
        const std::vector<Zendrik::Snake*> snakes = match.Runtime().FindObjectsOfType<Zendrik::Snake>();
        segments = 0;
        for (const Zendrik::Snake* s : snakes) segments += s->GetBodypartsCount();
        if (segments < goal)
            for (Zendrik::Snake* s : snakes) s->AddBodypart(1);
    }
    return match.Segments() >= goal;
}

// The old value is saved before the body overwrites it, so nested instances must end in reverse
// order.
StartingSegments::StartingSegments(std::int32_t count) : saved_(Zendrik::GameController::defaultBodyParts) {
    Zendrik::GameController::defaultBodyParts = count;
}

StartingSegments::~StartingSegments() { Zendrik::GameController::defaultBodyParts = saved_; }

}  // namespace bench
