#pragma once
// The window system's key codes (SDL keycodes) → the engine's KeyCode.
#include <cstdint>

#include "engine/input/input.hpp"

namespace engine::desktop {

/// KeyCode::None for keys the game does not use.
KeyCode KeyFromSdl(std::int32_t sdlKeycode);

}  // namespace engine::desktop
