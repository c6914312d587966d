#pragma once
// The collision layer table: 32 layers, a few of them named. Scene data and game code refer to
// layers by these names, except the bots' steering ray, which names "Snake" by its number (8).
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine::physics {

inline constexpr int kLayerCount = 32;

inline constexpr int kLayerDefault = 0;
inline constexpr int kLayerTransparentFX = 1;
inline constexpr int kLayerIgnoreRaycast = 2;
inline constexpr int kLayerWater = 4;
inline constexpr int kLayerUI = 5;
inline constexpr int kLayerSnake = 8;
inline constexpr int kLayerFood = 9;
inline constexpr int kLayerBooster = 10;
inline constexpr int kLayerBorder = 11;

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
/// What a ray should test when the caller has no better idea: every layer but "Ignore Raycast".
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kLayerIgnoreRaycast);

inline constexpr bool IsValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

/// The layer's index, or −1 for a name no layer has (names are case-sensitive).
int LayerFromName(std::string_view name);
/// The layer's name; empty for an unnamed layer or an index outside 0..31.
std::string_view LayerName(int layer);
/// The mask with one bit per named layer. An unknown name adds nothing and is logged.
std::uint32_t LayerMask(std::initializer_list<std::string_view> names);

}  // namespace engine::physics
