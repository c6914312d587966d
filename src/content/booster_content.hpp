#pragma once
// The match scene's boosters: the controller, the in-match buttons, the pickups in the field and
// the trigger of the player's magnet circle.
#include "content/game_hud.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/physics/layers.hpp"

namespace engine {
class Runtime;
}

namespace content {

/// The circle must neither block the bots' rays nor touch anything but pellets.
inline constexpr int kMagnetLayer = engine::physics::kLayerIgnoreRaycast;
/// The catching radius of the magnet circle, three times the player head's trigger (0.5).
inline constexpr float kMagnetRadius = 1.5f;
/// Pickups and their particle ids, by booster id; the field holds this many of each type.
inline constexpr int kPickupsPerType = 2;
inline constexpr int kPickupVfx[4] = {1, 0, 5, 6};

void AddBoosters(engine::Runtime& runtime, const HudRefs& hud);
/// Gives the player's magnet circle its trigger: `circle` is drawn `circleScale` units across.
void AttachMagnetTrigger(engine::GameObject& circle, engine::GameObject& head, float circleScale);
/// A pickup of one booster type, tagged "IngameBooster".
engine::Prefab BoosterPickupPrefab(int boosterId);

}  // namespace content
