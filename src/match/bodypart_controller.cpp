/*
 * Ties a segment to its snake: it finds and caches the owner, reports changes in whether the
 * segment follows, and leaves the chain on destruction. SmoothFollow moves one segment by itself,
 * while BodypartsFollower asks the snake to move them all.
 */
#include "match/bodypart_controller.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "match/snake.hpp"

namespace Zendrik {

Snake* BodypartController::FindOwnerSnake() const {
    engine::GameObject* head = owner.Get();
    if (!head) return nullptr;
    // A head without a Snake caches null, so the next OwnerSnake call searches again.
    ownerSnake_ = head->GetComponent<Snake>();
    return ownerSnake_;
}

void BodypartController::Start() {
    // Set before the notice, because Follows() reads it.
    started_ = true;
    FollowsChanged();
}

void BodypartController::FollowsChanged() {
    if (!inChain_) return;
    if (Snake* snake = OwnerSnake()) snake->SegmentFollowsChanged(*this);
}

void BodypartController::OnDestroy() {
    if (!inChain_) return;
    if (Snake* snake = OwnerSnake()) snake->ForgetBodypart(*this);
    inChain_ = false;
}

// The hand-back comes first because FollowTo works from the transform, velX and velY, which are
// out of date while the chain holds them.
void BodypartController::SmoothFollow() {
    if (inChain_)
        if (Snake* s = OwnerSnake()) s->HandBackSegments();
    engine::GameObject* ahead = target.Get();
    Snake* snake = OwnerSnake();
    const float dt = engine::Time::deltaTime();
    // A frame of no time (a paused match) moves nothing; re-normalising the rotation would still
    // wobble it in its last bits.
    if (!ahead || !snake || dt <= 0) return;
    engine::Vec3 goal;
    engine::Quat goalRotation;
    ahead->transform().GetPositionAndRotation(goal, goalRotation);
    FollowTo(goal, goalRotation, snake->FollowFactors(dt), dt);
}

void BodypartsFollower::LateUpdate() {
    if (Snake* s = snake.Get()) s->FollowBodyparts();
}

}  // namespace Zendrik
