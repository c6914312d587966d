#pragma once
// Sprites of the wheel screens.
#include <vector>

#include "content/art/named_image.hpp"

namespace Zendrik::art {

/// One painter per sprite, in the order MakeWheelSprites returns them.
std::vector<Painter> WheelPainters();
std::vector<NamedImage> MakeWheelSprites();

}  // namespace Zendrik::art
