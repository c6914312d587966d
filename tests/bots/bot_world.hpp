#pragma once
// A small hand-built field for the opponents' tests: real bot, player, pellet and label templates
// from the match's content, but no spawner, food stock or clock unless a test adds them. The
// match's class-wide settings a test may change are put back afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bots/bot_controller.hpp"
#include "bots/bot_spawner.hpp"
#include "content/bot_content.hpp"
#include "content/match_prefabs.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/layers.hpp"
#include "match/bodypart_controller.hpp"
#include "match/food_controller.hpp"
#include "match/game_controller.hpp"
#include "match/player_controller.hpp"
#include "profile/profile_store.hpp"

namespace bot_tests {

using Zendrik::BotController;
using Zendrik::GameController;
using Zendrik::PlayerController;
using Zendrik::Snake;

inline constexpr float kFrame = 1.0f / 60.0f;

class BotWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        Zendrik::ProfileStore::UseInMemoryOnly();
        engine::Input::State().ReleaseAll();
        engine::Input::State().EndFrame();
        saved_ = Settings::Take();
        // Bots roam only while the match runs; tests that want them still switch it off.
        GameController::isGameStarted = true;
        GameController::isGameFinished = false;
        GameController::initialBodyParts = GameController::defaultBodyParts;
        GameController::minimumSnakeBodyparts = 0;
        GameController::canRespawnDeadBots = false;
        GameController::canTurnDeadSnakesIntoGhostfood = false;
        GameController::mainPlayerObject.Reset();
        engine::Random::Seed(1);
        NewWorld();
    }
    void TearDown() override {
        runtime.reset();
        saved_.Restore();
        engine::Input::State().ReleaseAll();
        engine::Input::State().EndFrame();
        engine::log::SetStderrEnabled(true);
    }

    /// A fresh, empty field (the old one goes first, so only one runtime is ever current).
    void NewWorld() {
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        bots_ = 0;
    }
    void Frames(int n, float seconds = kFrame) {
        for (int i = 0; i < n; ++i) {
            runtime->Frame(seconds);
            engine::Input::State().EndFrame();
        }
    }
    /// Frames until `seconds` of game time have passed.
    void Seconds(float seconds, float frame = kFrame) { Frames(static_cast<int>(seconds / frame + 0.5f), frame); }

    BotController& AddBot(engine::Vec3 at, float heading = 0, std::size_t templateIndex = 0) {
        engine::ObjectHandle h = runtime->Instantiate(content::BotPrefabs().at(templateIndex), at, engine::Quat::FromZ(heading));
        h->name = "Bot-" + std::to_string(++bots_);
        return *h->GetComponent<BotController>();
    }
    PlayerController& AddPlayer(engine::Vec3 at) {
        engine::ObjectHandle h = runtime->Instantiate(content::PlayerSnakePrefab(), at, engine::Quat::Identity());
        return *h->GetComponent<PlayerController>();
    }
    engine::GameObject& AddPellet(engine::Vec3 at, const char* tag = "Food") {
        engine::ObjectHandle h = runtime->Instantiate(content::PelletPrefab(), at, engine::Quat::Identity());
        h->tag = tag;
        h->GetComponent<Zendrik::FoodController>()->InitObjectBasedOnType();
        return *h;
    }
    /// A bare trigger volume on the snakes' layer with a tag, standing for a part of some snake.
    engine::GameObject& AddPart(const char* tag, engine::Vec3 at, engine::ObjectHandle owner = {}, float radius = 0.5f) {
        engine::GameObject& o = runtime->CreateObject(std::string(tag) + "-Stand-in");
        o.tag = tag;
        o.SetLayer(engine::physics::kLayerSnake);
        o.transform().SetPosition(at);
        o.AddComponent<engine::SphereCollider>(radius);
        if (owner) o.AddComponent<Zendrik::BodypartController>().owner = owner;
        return o;
    }
    /// Lets the starting growth finish, then trims or grows the body to exactly `n` segments.
    void SetLength(Snake& s, int n) {
        // Growth adds one segment a frame; it has ended once a frame adds none.
        for (int guard = 0, before = -1; guard < 120 && s.GetBodypartsCount() != before; ++guard) {
            before = s.GetBodypartsCount();
            Frames(1);
        }
        while (s.GetBodypartsCount() < n) s.AddBodypartMain();
        while (s.GetBodypartsCount() > n && s.GetBodypartsCount() > 1) s.RemoveBodypart();
    }
    /// What the next two draws of a field point would give, without consuming them.
    static engine::Vec3 PeekRandomFieldPoint() {
        const engine::Random::State state = engine::Random::GetState();
        const float x = engine::Random::Range(GameController::minimumFieldX, GameController::maximumFieldX);
        const float y = engine::Random::Range(GameController::minimumFieldY, GameController::maximumFieldY);
        engine::Random::SetState(state);
        return {x, y, 0};
    }
    static float PeekRange(float a, float b) {
        const engine::Random::State state = engine::Random::GetState();
        const float v = engine::Random::Range(a, b);
        engine::Random::SetState(state);
        return v;
    }
    static bool Gone(const engine::GameObject& o) { return o.IsBeingDestroyed(); }

    std::unique_ptr<engine::Runtime> runtime;

private:
    struct Settings {
        bool started, finished, respawn, ghosts;
        std::int32_t initialBodyParts, minimumBodyparts, initialSnakeCount, playerScore;
        float minX, minY, maxX, maxY;
        static Settings Take() {
            return {GameController::isGameStarted, GameController::isGameFinished, GameController::canRespawnDeadBots,
                    GameController::canTurnDeadSnakesIntoGhostfood, GameController::initialBodyParts,
                    GameController::minimumSnakeBodyparts, GameController::initialSnakeCount, GameController::playerScore,
                    GameController::minimumFieldX, GameController::minimumFieldY, GameController::maximumFieldX,
                    GameController::maximumFieldY};
        }
        void Restore() const {
            GameController::isGameStarted = started;
            GameController::isGameFinished = finished;
            GameController::canRespawnDeadBots = respawn;
            GameController::canTurnDeadSnakesIntoGhostfood = ghosts;
            GameController::initialBodyParts = initialBodyParts;
            GameController::minimumSnakeBodyparts = minimumBodyparts;
            GameController::initialSnakeCount = initialSnakeCount;
            GameController::playerScore = playerScore;
            GameController::minimumFieldX = minX;
            GameController::minimumFieldY = minY;
            GameController::maximumFieldX = maxX;
            GameController::maximumFieldY = maxY;
            GameController::mainPlayerObject.Reset();
        }
    };
    Settings saved_{};
    int bots_ = 0;
};

}  // namespace bot_tests
