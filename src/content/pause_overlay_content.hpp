#pragma once
// The match's pause overlay: a dimmed field under a panel with Resume, Settings, Restart and Menu,
// the menu's settings panel that Settings opens over it, and the big numbers of the resume countdown. A template, so a match that is never paused builds none of it.
#include "engine/core/prefab.hpp"

namespace content {

/// The overlay's template; its root carries the Zendrik::PauseOverlayParts the pause controller drives.
engine::Prefab PauseOverlayPrefab();

}  // namespace content
