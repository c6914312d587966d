#pragma once
// Sprites of the wheel screens.
#include <vector>

#include "content/art/named_image.hpp"

namespace Zendrik::art {

std::vector<NamedImage> MakeWheelSprites();

}  // namespace Zendrik::art
