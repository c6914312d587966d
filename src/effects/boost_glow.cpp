#include "effects/boost_glow.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "match/game_controller.hpp"
#include "match/snake.hpp"

namespace Zendrik {

float BoostGlowController::PulseAt(int index, float time) {
    // A band of light about ten segments long travels tailward at some 20 segments a second.
    return 0.6f + 0.4f * std::sin(time * 12.0f - static_cast<float>(index) * 0.6f);
}

void BoostGlowController::HideAll() {
    for (engine::Ref<BoostGlowSprite>& glow : glows_)
        if (BoostGlowSprite* g = glow.Get(); g && g->enabled()) g->SetEnabled(false);
}

void BoostGlowController::LateUpdate() {
    engine::GameObject* head = GameController::mainPlayerObject.Get();
    const Snake* snake = head ? head->GetComponent<Snake>() : nullptr;
    const bool boosting = snake && snake->moveSpeedBoost > 1 && GameController::isGameStarted && !GameController::isGameFinished;
    const float step = fadeSeconds > 0 ? engine::Time::deltaTime() / fadeSeconds : 1.0f;
    const float before = strength_;
    strength_ = engine::math::Clamp01(strength_ + (boosting ? step : -step));
    if (!snake) strength_ = 0;  // the body is gone with its head
    if (strength_ <= 0) {
        if (before > 0) HideAll();
        return;
    }

    const std::vector<engine::ObjectHandle>& parts = snake->bodyParts;
    // Shed segments take their glow with them; the list only keeps up with the body's length.
    glows_.resize(parts.size());
    const float time = engine::Time::time();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        engine::GameObject* segment = parts[i].Get();
        if (!segment) continue;
        BoostGlowSprite* glow = glows_[i].Get();
        if (!glow || &glow->gameObject() != segment) {
            glow = segment->GetComponent<BoostGlowSprite>();
            if (!glow) glow = &segment->AddComponent<BoostGlowSprite>(glowSprite, sortingOrder);
            glows_[i] = glow;
        }
        glow->size = engine::Vec2{sizeOverSegment, sizeOverSegment};
        engine::Color c = tint;
        c.a = tint.a * strength_ * PulseAt(static_cast<int>(i), time);
        glow->color = c;
        if (!glow->enabled()) glow->SetEnabled(true);
    }
}

}  // namespace Zendrik
