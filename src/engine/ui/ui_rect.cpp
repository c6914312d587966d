/*
 * Computes a widget's size, pivot point and transform from its anchors and its parent's rectangle,
 * with Resolve as the shared step. Methods given a parent rectangle work from that alone; the
 * others ask FrameOf, which calls back into LocalRectIn and LocalToParent for each level.
 */
#include "engine/ui/ui_rect.hpp"

#include "engine/ui/ui_frame.hpp"

namespace engine::ui {
namespace {

struct Layout {
    Vec2 size;
    Vec2 pivotPoint;  // in the parent's frame
};

Layout Resolve(const UiRect& r, const Rect& parent) {
    const Vec2 ps = parent.size();
    // With a parent from 0 to 200 and anchors at 0.25 and 0.75, the span runs from 50 to 150. A
    // sizeDelta of 20 makes the widget 120 wide, and a pivot of 0.5 sits at 100.
    const Vec2 spanMin{parent.min.x + ps.x * r.anchorMin.x, parent.min.y + ps.y * r.anchorMin.y};
    const Vec2 spanMax{parent.min.x + ps.x * r.anchorMax.x, parent.min.y + ps.y * r.anchorMax.y};
    const Vec2 span = spanMax - spanMin;
    return {span + r.sizeDelta,
            {spanMin.x + span.x * r.pivot.x + r.anchoredPosition.x, spanMin.y + span.y * r.pivot.y + r.anchoredPosition.y}};
}

}  // namespace

void UiRect::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

Rect UiRect::LocalRectIn(const Rect& parentRect) const {
    const Vec2 size = Resolve(*this, parentRect).size;
    // The pivot is the local origin, so rotation and scale act about it: 120 wide with a pivot of
    // 0.5 runs from -60 to 60.
    const Vec2 min{-size.x * pivot.x, -size.y * pivot.y};
    return {min, min + size};
}

Affine2 UiRect::LocalToParent(const Rect& parentRect) const {
    const Vec2 at = Resolve(*this, parentRect).pivotPoint + offset;
    // Applied from right to left: scale, then rotate, then move.
    return Affine2::Translate(at) * Affine2::Rotate(rotation) * Affine2::Scale(scale);
}

Vec2 UiRect::AnchoredPositionFor(Vec2 parentPoint, const Rect& parentRect) const {
    const Layout here = Resolve(*this, parentRect);
    // Shifts by the gap between the wanted point and the present pivot. The offset is taken off
    // because LocalToParent adds it again.
    return anchoredPosition + (parentPoint - offset - here.pivotPoint);
}

Rect UiRect::LocalRect() const { return FrameOf(gameObject()).rect; }
Rect UiRect::CanvasRect() const { return FrameOf(gameObject()).CanvasBounds(); }
Rect UiRect::ScreenRect() const { return FrameOf(gameObject()).ScreenBounds(); }
std::array<Vec2, 4> UiRect::ScreenCorners() const { return FrameOf(gameObject()).ScreenCorners(); }
bool UiRect::ContainsScreenPoint(Vec2 screen) const { return FrameOf(gameObject()).ContainsScreenPoint(screen); }
std::optional<Vec2> UiRect::ScreenToLocal(Vec2 screen) const { return FrameOf(gameObject()).ScreenToLocal(screen); }
Canvas* UiRect::canvas() const { return FrameOf(gameObject()).canvas; }

}  // namespace engine::ui
