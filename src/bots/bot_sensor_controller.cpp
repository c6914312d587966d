/*
 * Casts one ray ahead per sensing step and records what it meets; sensor 0 also passes the contact
 * point to the BotController on the root, which turns the bot away.
 */
#include "bots/bot_sensor_controller.hpp"

#include "bots/bot_controller.hpp"
#include "engine/core/game_object.hpp"
#include "match/bodypart_controller.hpp"

namespace Zendrik {

// An empty reference is searched for again on the next call, so the result may be null and the
// caller has to check it.
BotController* BotSensorController::Bot() {
    if (!bot_) bot_ = transform().root().GetComponent<BotController>();
    return bot_.Get();
}

void BotSensorController::ManageCollisions() {
    const engine::Vec3 origin = transform().position();
    const engine::Vec3 direction = transform().right();
    ray = {origin, direction};
    hit = {};
    if (!engine::Physics::Raycast(origin.xy(), direction.xy(), collisionDepth, 1u << kSensedLayer, hit)) {
        isTouchingAnything = false;
        collisionPoint = {};
        return;
    }
    const engine::GameObject& seen = hit.collider->gameObject();
    if (seen.CompareTag("BotBody")) {
        // Its own body in front of it is no obstacle; what it saw before still stands.
        const auto* part = seen.GetComponent<BodypartController>();
        // By now ray and hit already describe this step; only isTouchingAnything and
        // collisionPoint keep their older values.
        if (part && part->owner.Get() == &transform().root()) return;
    }
    isTouchingAnything = true;
    collisionPoint = engine::Vec3(hit.point, 0);
    if (sensorID != 0) return;
    if (BotController* bot = Bot()) bot->QuickManeuver(collisionPoint);
}

}  // namespace Zendrik
