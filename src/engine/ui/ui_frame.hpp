#pragma once
// Resolves a widget object's rectangle through its parent chain up to its canvas. The renderer
// and the pointer routing both go through here, so what is drawn is exactly what is hit.
//
// An object without a UiRect shares its parent's frame; the canvas object's frame is the whole
// canvas. Outside any canvas the frame is the screen in pixels.
#include <array>
#include <optional>

#include "engine/core/game_object.hpp"
#include "engine/ui/affine2.hpp"
#include "engine/ui/rect.hpp"

namespace engine::ui {

class Canvas;

struct UiFrame {
    Rect rect;              // in the object's own frame
    Affine2 toCanvas;       // own frame → canvas units
    Canvas* canvas = nullptr;

    /// Own frame → screen pixels.
    Affine2 ToScreen() const;
    Rect CanvasBounds() const { return toCanvas.Bounds(rect); }
    Rect ScreenBounds() const { return ToScreen().Bounds(rect); }
    std::array<Vec2, 4> ScreenCorners() const { return ToScreen().Corners(rect); }
    std::optional<Vec2> ScreenToLocal(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const;
};

UiFrame FrameOf(const GameObject& object);

}  // namespace engine::ui
