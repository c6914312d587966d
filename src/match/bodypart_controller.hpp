#pragma once
// One body segment: trails the part ahead of it with damped smoothing. Its snake moves all of its
// segments in one pass (BodypartsFollower), not each segment from a step of its own.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace Zendrik {

class Snake;

class BodypartController : public engine::Component {
public:
    std::int32_t partIndex = 0;
    engine::ObjectHandle owner;
    engine::ObjectHandle target;
    engine::Ref<engine::SpriteRenderer> bodyShape;
    float velX = 0;
    float velY = 0;
    float rotDump = 10;

    void Start() override;
    void OnEnable() override { FollowsChanged(); }
    void OnDisable() override { FollowsChanged(); }
    void OnDestroy() override;
    /// One frame's step toward `target`, as the snake's pass makes it. A segment held in its
    /// snake's chain is handed back to its object first; the snake takes it again next frame.
    void SmoothFollow();
    /// The same step toward a part ahead placed at `goal` and turned to `goalRotation`, with the
    /// snake's factors for this frame: what the snake's pass calls with the part it has just moved.
    void FollowTo(engine::Vec3 goal, engine::Quat goalRotation, engine::math::SmoothDampFactors follow, float dt) {
        engine::Transform& t = transform();
        engine::Vec3 current;
        engine::Quat rotation;
        t.GetPositionAndRotation(current, rotation);
        const float x = engine::math::SmoothDamp(current.x, goal.x, velX, follow, dt);
        const float y = engine::math::SmoothDamp(current.y, goal.y, velY, follow, dt);
        t.SetPositionAndRotationNormalizing({x, y, current.z},
                                            engine::math::BlendUnnormalized(rotation, goalRotation, dt * rotDump));
    }
    /// Whether the frame steps move it: started, enabled and active, as a behaviour of its own
    /// would be stepped.
    bool Follows() const { return started_ && isActiveAndEnabled(); }
    /// The snake this segment belongs to, or null once its head is gone.
    Snake* OwnerSnake() const { return ownerSnake_ && owner.Get() ? ownerSnake_ : FindOwnerSnake(); }

private:
    Snake* FindOwnerSnake() const;
    /// Tells the chain holding this segment that whether it follows may have changed.
    void FollowsChanged();
    mutable Snake* ownerSnake_ = nullptr;  // cached; trusted only while `owner` tests alive
    bool started_ = false;
    friend class Snake;
    friend class SegmentChain;
    // Its snake's chain holds its placement and velocities (velX and velY are written back when
    // the chain hands it back) and a pointer to it.
    bool inChain_ = false;
};

/// On a snake's holder of segments, made after the snake and before any of its segments, so its
/// late step comes where theirs would: after the snake has moved its head for the frame.
class BodypartsFollower : public engine::Component {
public:
    engine::Ref<Snake> snake;
    void LateUpdate() override;
};

}  // namespace Zendrik
