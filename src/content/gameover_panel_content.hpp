#pragma once
// The match's game-over panel: its own screen layer over the heads-up display, hidden until the
// match has ended; with it, the layer its replay of the match's last seconds plays under.
#include "engine/core/game_object.hpp"

namespace engine {
class Runtime;
}

namespace content {

/// Builds the hidden panel (and its replay's layer, which keeps the field's last seconds from the
/// match's start) and returns the panel's root, the object the match controller shows.
engine::ObjectHandle BuildGameoverPanel(engine::Runtime& runtime);

}  // namespace content
