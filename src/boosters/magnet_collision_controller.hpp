#pragma once
// Sits on the player's magnet circle and hands every pellet entering it to the player's eating code.
#include "engine/core/game_object.hpp"
#include "engine/physics/colliders.hpp"

namespace Zendrik {

class MagnetCollisionController : public engine::Component {
public:
    /// The snake head that owns the circle.
    engine::ObjectHandle rootParent;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Zendrik
