#pragma once
// Sprites of the menu screens.
#include <vector>

#include "content/art/named_image.hpp"

namespace Zendrik::art {

std::vector<NamedImage> MakeMenuSprites();

}  // namespace Zendrik::art
