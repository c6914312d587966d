#pragma once
// From the window system's pointer coordinates to the engine's: drawable pixels with the
// origin at the bottom-left and y up. On high-DPI screens the window is measured in points and
// the drawable in pixels, so the two differ by the display's scale.
#include "engine/core/math.hpp"

namespace engine::desktop {

/// A mouse position in window points (origin top-left, y down) → drawable pixels.
inline Vec2 WindowToPixels(Vec2 window, Vec2 windowSize, Vec2 drawableSize) {
    if (windowSize.x <= 0 || windowSize.y <= 0) return {};
    const float sx = drawableSize.x / windowSize.x, sy = drawableSize.y / windowSize.y;
    // Row 0 of the window is the top row of pixels: drawable height − 1 in the engine's terms.
    return {window.x * sx, (windowSize.y - 1 - window.y) * sy};
}

/// A finger position as fractions of the window (0..1, y down) → drawable pixels.
inline Vec2 TouchToPixels(Vec2 normalized, Vec2 drawableSize) {
    return {math::Clamp01(normalized.x) * drawableSize.x, (1 - math::Clamp01(normalized.y)) * drawableSize.y};
}

}  // namespace engine::desktop
