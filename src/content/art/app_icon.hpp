#pragma once
// The game's application icon for desktop menus and task bars: the classic snake's head and
// neck rising over the night-blue arena disc toward a golden pellet.
#include "engine/render/image.hpp"

namespace Zendrik::art {

/// The icon at size x size pixels. Painted afresh at each size rather than scaled from one
/// picture, so the small sizes of a menu stay sharp.
engine::Image PaintAppIcon(int size);

}  // namespace Zendrik::art
