#include "bots/collision_checker.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/layers.hpp"

namespace Zendrik {

void CollisionChecker::Start() {
    snakeMask = engine::physics::LayerMask({"Snake"});
    InvokeRepeating("RunCollisionCheck", 0, kCheckInterval);
}

void CollisionChecker::RunCollisionCheck() {
    isFree = engine::Physics::OverlapSphere(transform().position().xy(), searchRadius, snakeMask).empty();
}

}  // namespace Zendrik
