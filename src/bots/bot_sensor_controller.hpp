#pragma once
// One ray sensor on a bot's head: a ray cast forward at every fixed step against the snakes' layer.
// Sensor 0 steers the bot away from what it sees; the others only record it.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/colliders.hpp"

namespace Zendrik {

class BotController;

class BotSensorController : public engine::Component {
public:
    struct Ray {
        engine::Vec3 origin;
        engine::Vec3 direction;  // unit length
    };

    /// The layer the ray tests, by number: the snakes' heads and bodies.
    static constexpr int kSensedLayer = 8;

    float collisionDepth = 6.5f;
    std::int32_t sensorID = 0;
    bool isTouchingAnything = false;
    engine::Vec3 collisionPoint{};
    Ray ray;
    engine::RaycastHit hit;

    void FixedUpdate() override { ManageCollisions(); }
    /// One sensing step.
    void ManageCollisions();

private:
    BotController* Bot();
    engine::Ref<BotController> bot_;  // the root's, found on first use
};

}  // namespace Zendrik
