#pragma once
// Pellet looks: a few light icons per food skin, tinted at run time by one of the skin's colours.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/image.hpp"

namespace Zendrik::art {

struct FoodSkinArt {
    std::string name;
    std::vector<engine::Image> icons;   // drawn white/light so a tint colours them
    std::vector<engine::Color> colors;  // tints, straight alpha
    bool randomizedColors = true;       // true: each pellet draws a random tint; false: tints by pellet index
};

inline constexpr int kFoodIconSize = 64;

/// Every food skin, indexed by food skin id.
std::vector<FoodSkinArt> MakeFoodSkins();

}  // namespace Zendrik::art
