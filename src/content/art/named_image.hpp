#pragma once
// A sprite with the stable name the renderer packs and looks it up by.
#include <string>

#include "engine/render/image.hpp"

namespace Zendrik::art {

struct NamedImage {
    std::string name;
    engine::Image image;
    int sliceBorder = 0;  // pixels kept unscaled on each side when drawn 9-sliced; 0: drawn whole
};

}  // namespace Zendrik::art
