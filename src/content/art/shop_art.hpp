#pragma once
// Sprites of the shop screens: the three state buttons of a skin on sale, the highlight frame of
// a chosen food or pit skin, the preview stage's frame and the back arrow.
#include <vector>

#include "content/art/named_image.hpp"

namespace Zendrik::art {

std::vector<NamedImage> MakeShopSprites();

}  // namespace Zendrik::art
