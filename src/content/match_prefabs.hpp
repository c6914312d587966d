#pragma once
// Templates of the match: pellets, the player's snake and its segments, particle bursts.
#include <vector>

#include "engine/core/prefab.hpp"

namespace content {

engine::Prefab PelletPrefab();
engine::Prefab PlayerSnakePrefab();
/// A body segment of the given tag ("PlayerBody" or "BotBody").
engine::Prefab BodyPartPrefab(const char* tag);
/// Burst templates by burst id.
std::vector<engine::Prefab> BurstPrefabs();

/// Sorting orders of the field's layers, back to front.
namespace order {
inline constexpr int kBackground = -100;
inline constexpr int kBorder = -50;
inline constexpr int kPellet = 0;
inline constexpr int kMagnet = 4;
inline constexpr int kGlow = 8;
inline constexpr int kBody = 10;
inline constexpr int kHead = 20;
inline constexpr int kCrown = 30;
inline constexpr int kParticles = 50;
}  // namespace order

}  // namespace content
