#include "match/bodypart_controller.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "match/snake.hpp"

namespace Zendrik {

Snake* BodypartController::FindOwnerSnake() const {
    engine::GameObject* head = owner.Get();
    if (!head) return nullptr;
    ownerSnake_ = head->GetComponent<Snake>();
    return ownerSnake_;
}

void BodypartController::SmoothFollow() {
    engine::GameObject* ahead = target.Get();
    Snake* snake = OwnerSnake();
    const float dt = engine::Time::deltaTime();
    // A frame of no time (a paused match) moves nothing; re-normalising the rotation would still
    // wobble it in its last bits.
    if (!ahead || !snake || dt <= 0) return;
    const engine::math::SmoothDampFactors follow = snake->FollowFactors(dt);
    engine::Transform& t = transform();
    engine::Vec3 current, goal;
    engine::Quat rotation, goalRotation;
    t.GetPositionAndRotation(current, rotation);
    ahead->transform().GetPositionAndRotation(goal, goalRotation);
    const float x = engine::math::SmoothDamp(current.x, goal.x, velX, follow, dt);
    const float y = engine::math::SmoothDamp(current.y, goal.y, velY, follow, dt);
    t.SetPositionAndRotationNormalizing({x, y, current.z},
                                        engine::math::BlendUnnormalized(rotation, goalRotation, dt * rotDump));
}

}  // namespace Zendrik
