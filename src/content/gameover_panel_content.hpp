#pragma once
// The match's game-over panel: its own screen layer over the heads-up display, hidden until the
// match has ended.
#include "engine/core/game_object.hpp"

namespace engine {
class Runtime;
}

namespace content {

/// Builds the hidden panel and returns its root, the object the match controller shows.
engine::ObjectHandle BuildGameoverPanel(engine::Runtime& runtime);

}  // namespace content
