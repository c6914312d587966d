#pragma once
// The real match scene with the boosters in it, no rivals (a ten-second countdown must not end in
// a collision), the player held still once the match has started, and a sound backend to inspect.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "boosters/booster_button_controller.hpp"
#include "boosters/boosters_controller.hpp"
#include "boosters/ingame_booster_controller.hpp"
#include "content/assets.hpp"
#include "effects/camera_controller.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/null_mixer.hpp"
#include "engine/core/application.hpp"
#include "support/match_fixture.hpp"

namespace booster_test {

using Zendrik::BoostersController;
using Type = Zendrik::BoostersController::BoosterTypes;

class BoosterMatch : public testing_support::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        savedSnakeCount_ = Zendrik::GameController::defaultSnakeCount;
        Zendrik::GameController::defaultSnakeCount = 0;
        auto mixer = std::make_unique<engine::NullMixer>();
        mixer_ = mixer.get();
        engine::Audio::SetBackend(std::move(mixer));
    }
    void TearDown() override {
        MatchFixture::TearDown();
        engine::Audio::SetBackend(nullptr);
        engine::Application::SetEditor(false);
        Zendrik::GameController::defaultSnakeCount = savedSnakeCount_;
    }

    /// A match past its start (the buttons are shown), pellets gone, the player standing still.
    void Begin(bool keepPickups = false) {
        StartMatch(0);
        ClearFood();
        Seconds(1.1f);
        if (!keepPickups)
            for (engine::GameObject* p : runtime->FindGameObjectsWithTag("IngameBooster")) runtime->Destroy(p->handle());
        Frames(1);
        Zendrik::GameController::isGameStarted = false;
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    /// Frames until `done` holds, at most `limit`; the number run, or -1 when it never held.
    template <class F>
    int FramesUntil(F done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (done()) return i;
        }
        return -1;
    }

    BoostersController& Controller() const { return *BoostersController::instance; }
    Zendrik::BoosterButtonController& Button(int id) const {
        engine::GameObject* o = Controller().availableIngameBoosterButtons[static_cast<std::size_t>(id)].Get();
        return *o->GetComponent<Zendrik::BoosterButtonController>();
    }
    /// A click as the button's binding delivers it.
    void Press(int id) const { Button(id).buttonReference->onClick.Raise(); }
    static std::int32_t Saved(int id) { return Zendrik::ProfileStore::ReadInt(BoostersController::InventoryKey(id), 0); }

    /// Voices of sound effect `id` still sounding.
    std::size_t Playing(int id) const {
        engine::Audio::Update();
        std::size_t n = 0;
        for (const auto& v : mixer_->Voices()) n += v.clip == content::Sounds().effects[static_cast<std::size_t>(id)];
        return n;
    }

    static bool& Flag(Type t) {
        switch (t) {
        case Type::Unzoom: return BoostersController::isUnzoomBoosterEnabled;
        case Type::Magnet: return BoostersController::isMagnetBoosterEnabled;
        case Type::ScoreMultiplier: return BoostersController::isScoreMultiplierBoosterEnabled;
        case Type::ExtraSpeed: break;
        }
        return BoostersController::isExtraSpeedBoosterEnabled;
    }
    static float& Remaining(Type t) {
        switch (t) {
        case Type::Unzoom: return BoostersController::unzoomBoosterRemainingTime;
        case Type::Magnet: return BoostersController::magnetBoosterRemainingTime;
        case Type::ScoreMultiplier: return BoostersController::scoreMultiplierBoosterRemainingTime;
        case Type::ExtraSpeed: break;
        }
        return BoostersController::extraSpeedBoosterRemainingTime;
    }
    bool MagnetShown() const {
        engine::GameObject* circle = Player()->magnetCircle.Get();
        return circle && circle->activeSelf();
    }

    engine::NullMixer* mixer_ = nullptr;

private:
    std::int32_t savedSnakeCount_ = 0;
};

}  // namespace booster_test
