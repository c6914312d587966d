#include "effects/boost_glow.hpp"

#include <algorithm>
#include <cmath>

#include "bots/bot_spawner.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "match/game_controller.hpp"
#include "match/snake.hpp"
#include "menu/settings_player.hpp"

namespace Zendrik {

float BoostGlowController::PulseAt(int index, float time) {
    // A band of light about ten segments long travels tailward at some 20 segments a second.
    return 0.6f + 0.4f * std::sin(time * 12.0f - static_cast<float>(index) * 0.6f);
}

float BoostGlowController::StrengthOf(engine::ObjectHandle head) const {
    for (const Trail& t : trails_)
        if (t.head == head) return t.strength;
    return 0;
}

BoostGlowController::Trail& BoostGlowController::TrailOf(engine::ObjectHandle head) {
    for (Trail& t : trails_)
        if (t.head == head) return t;
    Trail& added = trails_.emplace_back();
    added.head = head;
    return added;
}

void BoostGlowController::Hide(Trail& trail) {
    for (engine::Ref<BoostGlowSprite>& glow : trail.glows)
        if (BoostGlowSprite* g = glow.Get(); g && g->enabled()) g->SetEnabled(false);
}

void BoostGlowController::Light(Trail& trail, const Snake* snake, float dt, float time) {
    const bool boosting = snake && snake->moveSpeedBoost > 1;
    const float step = fadeSeconds > 0 ? dt / fadeSeconds : 1.0f;
    const float before = trail.strength;
    trail.strength = snake ? engine::math::Clamp01(trail.strength + (boosting ? step : -step)) : 0;
    if (trail.strength <= 0) {
        if (before > 0) Hide(trail);
        return;
    }
    const std::vector<engine::ObjectHandle>& parts = snake->bodyParts;
    // Shed segments take their glow with them; the list only keeps up with the body's length.
    trail.glows.resize(parts.size());
    const bool steady = PlayerSettings::ReducedMotion();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        engine::GameObject* segment = parts[i].Get();
        if (!segment) continue;
        BoostGlowSprite* glow = trail.glows[i].Get();
        if (!glow || &glow->gameObject() != segment) {
            glow = segment->GetComponent<BoostGlowSprite>();
            if (!glow) glow = &segment->AddComponent<BoostGlowSprite>(glowSprite, sortingOrder);
            trail.glows[i] = glow;
        }
        glow->size = engine::Vec2{sizeOverSegment, sizeOverSegment};
        engine::Color c = tint;
        c.a = tint.a * trail.strength * (steady ? kSteadyPulse : PulseAt(static_cast<int>(i), time));
        glow->color = c;
        if (!glow->enabled()) glow->SetEnabled(true);
    }
}

void BoostGlowController::LateUpdate() {
    for (Trail& t : trails_) t.seen = false;
    const bool running = GameController::isGameStarted && !GameController::isGameFinished;
    auto consider = [&](engine::ObjectHandle head) {
        engine::GameObject* o = head.Get();
        const Snake* snake = o ? o->GetComponent<Snake>() : nullptr;
        if (!snake) return;
        // Only snakes already lit or boosting now need a trail; the rest cost one look.
        const bool lit = std::any_of(trails_.begin(), trails_.end(), [&](const Trail& t) { return t.head == head; });
        if (!lit && !(running && snake->moveSpeedBoost > 1)) return;
        TrailOf(head).seen = true;
    };
    consider(GameController::mainPlayerObject);
    const engine::Camera* camera = engine::Camera::main();
    if (BotSpawner* spawner = BotSpawner::instance; spawner && camera) {
        const engine::Vec2 centre = camera->transform().position().xy();
        const engine::Vec2 reach = camera->HalfExtents() + engine::Vec2{sightMargin, sightMargin};
        for (engine::ObjectHandle bot : spawner->availableBotsInGame)
            if (engine::GameObject* o = bot.Get()) {
                const engine::Vec2 d = o->transform().position().xy() - centre;
                if (std::abs(d.x) <= reach.x && std::abs(d.y) <= reach.y) consider(bot);
            }
    }

    const float dt = engine::Time::deltaTime();
    const float time = engine::Time::time();
    for (Trail& t : trails_) {
        engine::GameObject* o = t.head.Get();
        const Snake* snake = o && t.seen ? o->GetComponent<Snake>() : nullptr;
        // The player's glow goes out with the match's end; a bot's glow as it leaves sight.
        if (snake && o->handle() == GameController::mainPlayerObject && !running) snake = nullptr;
        if (!snake && t.strength > 0) Hide(t);
        if (!snake) t.strength = 0;
        else Light(t, snake, dt, time);
    }
    std::erase_if(trails_, [](const Trail& t) { return t.strength <= 0; });
}

}  // namespace Zendrik
