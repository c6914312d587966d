#pragma once
// The HUD's kill lines: a few right-aligned lines under the leaderboard (see Zendrik::KillFeed).
#include "engine/core/game_object.hpp"

namespace content {

/// Adds the kill lines to the HUD canvas and returns their object, which the HUD's layout places.
engine::GameObject& BuildKillFeed(engine::GameObject& canvas);

}  // namespace content
