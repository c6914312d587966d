#pragma once
// The browser host's conversions that need no browser, so they are checked natively: key names,
// the canvas's pixel size, and page coordinates → the engine's pixels.
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/input/input.hpp"

namespace engine::browser {

/// KeyboardEvent.code ("KeyA", "Digit9", "Space", "NumpadAdd") → KeyCode; None for keys the game
/// does not use.
KeyCode KeyFromCode(std::string_view code);

struct PixelSize {
    int width = 1, height = 1;
};
/// The drawing buffer for a canvas of `css` CSS pixels at `devicePixelRatio`: sharp on the
/// device, at least 1x1 however small the window, and no side over `maxSide` (the GPU's limit;
/// the aspect is kept).
PixelSize CanvasPixels(Vec2 css, double devicePixelRatio, int maxSide);

/// A point in CSS pixels from the canvas's top-left → drawable pixels, origin bottom-left, y up.
Vec2 CssToPixels(Vec2 css, Vec2 cssSize, PixelSize pixels);

}  // namespace engine::browser
