#pragma once
// One entry of the food skin catalogue: pellet sizes, pictures and tints.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/sprite.hpp"

namespace Zendrik {

struct FoodSkin {
    float normalSize = 1;
    float bigSize = 3;
    float minRandomSize = 0.3f;
    float maxRandomSize = 0.8f;
    bool canUseRandomizedColors = false;
    std::vector<engine::Color> availableColors;
    std::vector<engine::Sprite> availableIcons;
};

}  // namespace Zendrik
