#pragma once
// Loads the real match scene headless, with an in-memory profile and a fixed seed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/run_objects.hpp"
#include "content/scenes.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "bots/bot_controller.hpp"
#include "match/game_controller.hpp"
#include "match/player_controller.hpp"
#include "profile/profile_store.hpp"
#include "support/recorder.hpp"

namespace testing_support {

class MatchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        Zendrik::ProfileStore::UseInMemoryOnly();
        engine::Input::State().ReleaseAll();
        engine::Input::State().EndFrame();
    }
    void TearDown() override {
        runtime.reset();
        engine::Input::State().ReleaseAll();
        engine::Input::State().EndFrame();
        engine::log::SetStderrEnabled(true);
    }
    /// A fresh match scene in `mode`, seeded.
    void StartMatch(int mode, std::uint64_t seed = 1) {
        runtime.reset();
        engine::Random::Seed(seed);
        Zendrik::ProfileStore::WriteInt("GameModeID", mode);
        runtime = std::make_unique<engine::Runtime>();
        content::RegisterScenes(*runtime, content::LaunchSettings{});
        content::EnsureRunObjects(*runtime);  // what the start-up scene leaves for the match
        runtime->LoadSceneNow("Game");
    }
    void Frames(int n, float seconds = kFrame) {
        for (int i = 0; i < n; ++i) {
            runtime->Frame(seconds);
            engine::Input::State().EndFrame();
        }
    }
    /// Removes every pellet, so a snake's length changes only by what a test does.
    void ClearFood() {
        Frames(1);  // the spawner stocks the field on its first frame
        for (engine::GameObject* pellet : runtime->FindGameObjectsWithTag("Food")) runtime->Destroy(pellet->handle());
        Frames(1);
    }
    Zendrik::PlayerController* Player() const {
        engine::GameObject* head = runtime->FindWithTag("PlayerHead");
        return head ? head->GetComponent<Zendrik::PlayerController>() : nullptr;
    }
    /// The bots still in play (not those dying this frame).
    std::vector<Zendrik::BotController*> Bots() const {
        std::vector<Zendrik::BotController*> bots;
        for (engine::GameObject* o : runtime->FindGameObjectsWithTag("BotHead"))
            if (!o->IsBeingDestroyed())
                if (auto* b = o->GetComponent<Zendrik::BotController>()) bots.push_back(b);
        return bots;
    }
    std::unique_ptr<engine::Runtime> runtime;
};

}  // namespace testing_support
