/*
 * Remembers where the player's head was on each frame it exists, and once it is gone and the match
 * is finished, places one mark there. The mark then animates itself from its age alone and
 * destroys its own object at the end of its life.
 */
#include "effects/death_mark.hpp"

#include <cmath>

#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "match/game_controller.hpp"

namespace Zendrik {

void DeathMarkController::LateUpdate() {
    if (engine::GameObject* head = GameController::mainPlayerObject.Get()) {
        lastHeadPosition_ = head->transform().position();
        sawHead_ = true;
        return;
    }
    // If the head vanishes before the match counts as finished, this check simply runs again each
    // frame until it does.
    if (!sawHead_ || marked_ || !GameController::isGameFinished || !markTemplate) return;
    marked_ = true;
    engine::Vec3 at = lastHeadPosition_;
    at.z = 0;
    mark = engine::Runtime::Current().Instantiate(markTemplate, at, engine::Quat::Identity());
}

void DeathMarkAnimation::Update() {
    age_ += engine::Time::deltaTime();
    Apply();
}

void DeathMarkAnimation::Apply() {
    // A lifetime of zero or less counts as already over, so the first Apply destroys the mark.
    const float t = lifetime > 0 ? engine::math::Clamp01(age_ / lifetime) : 1.0f;
    const float out = 1 - (1 - t) * (1 - t);  // fast at first, easing to a stop
    if (engine::SpriteRenderer* r = ring.Get()) {
        // With the default sizes, at t = 0.5 `out` is 0.75 and the ring is 1 + 8 * 0.75 = 7 units
        // wide at half alpha.
        const float d = engine::math::Lerp(ringStart, ringEnd, out);
        r->transform().SetLocalScale({d, d, 1});
        r->color.a = 1 - t;
    }
    if (engine::SpriteRenderer* f = flash.Get()) {
        // Bright for the first third of the mark's life, then gone.
        const float quick = engine::math::Clamp01(t * 2.5f);
        // The flash starts at half its size: at t = 0.2 quick is 0.5, giving about 4.3 of 5 units
        // and an alpha of 0.375.
        const float d = flashSize * (0.5f + 0.5f * std::sqrt(quick));
        f->transform().SetLocalScale({d, d, 1});
        f->color.a = (1 - quick) * (1 - quick * 0.5f);
    }
    if (t >= 1) engine::Runtime::Current().Destroy(objectHandle());
}

}  // namespace Zendrik
