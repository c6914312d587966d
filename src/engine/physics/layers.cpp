/*
 * Names and layer indices are translated through one table built at compile time, and masks are
 * built by looking each name up in it.
 */
#include "engine/physics/layers.hpp"

#include <array>

#include "engine/core/log.hpp"

namespace engine::physics {
namespace {

// Indices not assigned here keep an empty view, which marks the layer as unnamed.
constexpr std::array<std::string_view, kLayerCount> kLayerNames = [] {
    std::array<std::string_view, kLayerCount> names{};
    names[kLayerDefault] = "Default";
    names[kLayerTransparentFX] = "TransparentFX";
    names[kLayerIgnoreRaycast] = "Ignore Raycast";
    names[kLayerWater] = "Water";
    names[kLayerUI] = "UI";
    names[kLayerSnake] = "Snake";
    names[kLayerFood] = "Food";
    names[kLayerBooster] = "Booster";
    names[kLayerBorder] = "Border";
    return names;
}();

}  // namespace

int LayerFromName(std::string_view name) {
    // Without this check an empty name would match the first unnamed slot, 3.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (kLayerNames[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string_view LayerName(int layer) {
    return IsValidLayer(layer) ? kLayerNames[static_cast<std::size_t>(layer)] : std::string_view{};
}

std::uint32_t LayerMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = LayerFromName(name);
        // "Snake" and "Food" give 0x100 | 0x200 = 0x300; a repeated name changes nothing.
        if (layer < 0) Log("Physics: LayerMask ignores unknown layer name \"{0}\"", name);
        else mask |= 1u << layer;
    }
    return mask;
}

}  // namespace engine::physics
