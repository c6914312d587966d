/*
 * Polls a sphere around its own position on a repeating timer and records in isFree whether the
 * query found anything on the snake layer.
 */
#include "bots/collision_checker.hpp"

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/layers.hpp"

namespace Zendrik {

void CollisionChecker::Start() {
    // Built before the timer starts, because the first check has no delay and reads the mask.
    snakeMask = engine::physics::LayerMask({"Snake"});
    InvokeRepeating("RunCollisionCheck", 0, kCheckInterval);
}

void CollisionChecker::RunCollisionCheck() {
    thread_local std::vector<engine::Collider*> near;  // shared by all 64 checks
    engine::Physics::OverlapSphere(transform().position().xy(), searchRadius, snakeMask, near,
                                   engine::physics::QueryOrder::Any);
    isFree = near.empty();
}

}  // namespace Zendrik
