/*
 * Eases a segment's height toward the part ahead of it.
 */
#include "shop/demo_bodypart.hpp"

#include "engine/core/math.hpp"
#include "engine/core/time.hpp"

namespace Zendrik {

void DemoBodypart::FollowTarget() {
    engine::GameObject* ahead = target.Get();
    if (!ahead) return;
    engine::Transform& t = transform();
    engine::Vec3 p = t.position();
    // velY carries the smoothing speed from frame to frame, so it must persist between calls.
    p.y = engine::math::SmoothDamp(p.y, ahead->transform().position().y, velY, kFollowSmoothTime, engine::Time::deltaTime());
    t.SetPosition(p);
}

}  // namespace Zendrik
