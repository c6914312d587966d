#pragma once
// Interface sprites: panels and buttons (9-sliced, see NamedImage::sliceBorder), the progress
// bar, icon discs, the menu's small icons and the on-screen joystick.
#include <vector>

#include "content/art/named_image.hpp"

namespace Zendrik::art {

inline constexpr int kUiIconSize = 96;

/// One painter per sprite, in the order MakeUiSprites returns them.
std::vector<Painter> UiPainters();
std::vector<NamedImage> MakeUiSprites();

}  // namespace Zendrik::art
