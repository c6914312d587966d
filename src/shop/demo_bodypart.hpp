#pragma once
// One segment of the preview snake: follows the vertical movement of the part ahead of it with a
// lag, keeping its own place along the row.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace Zendrik {

class DemoBodypart : public engine::Component {
public:
    static constexpr float kFollowSmoothTime = 0.1f;

    std::int32_t partIndex = 0;
    engine::ObjectHandle owner;
    engine::ObjectHandle target;
    engine::Ref<engine::SpriteRenderer> bodyShape;
    float velY = 0;

    void LateUpdate() override { FollowTarget(); }
    /// Moves its height toward the target's by damped smoothing; x and z stay.
    void FollowTarget();
};

}  // namespace Zendrik
