#pragma once
// Sprites of the shop screens.
#include <vector>

#include "content/art/named_image.hpp"

namespace Zendrik::art {

std::vector<NamedImage> MakeShopSprites();

}  // namespace Zendrik::art
