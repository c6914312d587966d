#pragma once
// The wheel of fortune inside the menu's wheel panel: the wheel with its 16 slots, the pointer,
// the spin button with its ready and waiting faces, the result panel and the way back.
#include <functional>

#include "engine/core/game_object.hpp"

namespace content {

/// Fills `panel` (a rectangle that fills the menu's canvas; the menu shows and hides it) with the
/// wheel. Its close control calls `onClose`.
void BuildWheelPanel(engine::GameObject& panel, std::function<void()> onClose);

}  // namespace content
