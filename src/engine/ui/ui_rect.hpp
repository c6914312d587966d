#pragma once
// Where a widget sits inside its parent: anchors, pivot, position and size, plus a visual
// offset/scale/rotation that animations drive without disturbing the layout values.
//
// Layout, per axis, in the parent's rectangle P:
//   anchor span   = P.min + P.size·anchorMin … P.min + P.size·anchorMax
//   size          = span size + sizeDelta
//   pivot point   = span.min + span size·pivot + anchoredPosition
// The widget's own frame has its origin at the pivot point; its children lay out in its rectangle.
#include <array>
#include <optional>

#include "engine/core/game_object.hpp"
#include "engine/ui/affine2.hpp"
#include "engine/ui/rect.hpp"

namespace engine::ui {

class Canvas;

class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    /// Visual placement on top of the layout (the Animator writes these). Children follow it.
    Vec2 offset{};
    Vec2 scale{1, 1};
    /// Degrees counter-clockwise about the pivot.
    float rotation = 0;

    /// Fills the parent: anchors at its corners and no size of its own beyond them.
    void Stretch();
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }

    /// The rectangle in the widget's own frame (origin at the pivot) given its parent's rectangle.
    Rect LocalRectIn(const Rect& parentRect) const;
    /// The map from the widget's own frame into its parent's frame.
    Affine2 LocalToParent(const Rect& parentRect) const;
    /// The anchoredPosition that puts the pivot on `parentPoint` (a point in the parent's frame).
    Vec2 AnchoredPositionFor(Vec2 parentPoint, const Rect& parentRect) const;

    // Convenience forms that resolve the parent chain (see ui_frame.hpp).
    Rect LocalRect() const;
    Rect CanvasRect() const;
    Rect ScreenRect() const;
    std::array<Vec2, 4> ScreenCorners() const;
    bool ContainsScreenPoint(Vec2 screen) const;
    /// The screen point in the widget's own frame; none while the widget is scaled to nothing.
    std::optional<Vec2> ScreenToLocal(Vec2 screen) const;
    Canvas* canvas() const;
};

}  // namespace engine::ui
