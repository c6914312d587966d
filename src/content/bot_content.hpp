#pragma once
// The match's opponents and standings as scene data: bot templates with their sensors, the spawn
// grid's location template, the floating name label, the nickname generator, the crown and the
// heads-up minimap.
#include <vector>

#include "content/game_hud.hpp"
#include "engine/core/prefab.hpp"

namespace engine {
class Runtime;
}

namespace content {

/// The bot templates the spawner picks from, each with its own sensor layout.
std::vector<engine::Prefab> BotPrefabs();
/// A bot's target marker: an empty object the bot moves to every target it chooses.
engine::Prefab TargetMarkerPrefab();
/// A spawn location: its occupancy checker and no look of its own.
engine::Prefab SpawnLocationPrefab();
/// A snake's floating name, drawn as text in the field.
engine::Prefab NameLabelPrefab();

/// Adds the bot spawner, the nickname generator, the crown and the minimap to the match scene.
void AddOpponents(engine::Runtime& runtime, const HudRefs& hud);

}  // namespace content
