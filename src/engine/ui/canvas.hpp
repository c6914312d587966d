#pragma once
// The root of a screen-space widget tree: maps screen pixels to resolution-independent canvas units.
//
// Layout is authored for `referenceResolution`; on another screen every canvas unit becomes
// ScaleFactor() pixels, with scale = 2^lerp(log2(w/refW), log2(h/refH), matchWidthOrHeight):
// 0 keeps the width matched, 1 the height, values between blend the two on a log scale.
// In Expand mode the scale is the smaller of w/refW and h/refH instead, so the whole reference
// area is always on screen and the canvas grows past it along the longer side.
// Screen pixels and canvas units both have their origin at the bottom-left, y up.
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/rect.hpp"

namespace engine::ui {

enum class CanvasScaleMode { MatchWidthOrHeight, Expand };

class Canvas : public Component {
public:
    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() override;

    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::MatchWidthOrHeight;
    /// Higher orders draw on top and take the pointer first; equal orders keep enable order.
    int sortingOrder = 0;

    /// Canvas units → pixels for the current screen size.
    float ScaleFactor() const;
    /// The canvas's extent in canvas units (the screen size over the scale factor).
    Vec2 Size() const;
    /// {0, 0} to Size(): the rectangle children anchor into.
    Rect rect() const { return {{0, 0}, Size()}; }
    Vec2 ScreenToCanvas(Vec2 screenPixels) const;
    Vec2 CanvasToScreen(Vec2 canvasUnits) const;

    /// The scale rule on its own, for a given screen and reference size.
    static float ScaleFor(Vec2 screen, Vec2 reference, float match);
    static float ExpandScaleFor(Vec2 screen, Vec2 reference);
    /// Every enabled top-level canvas of the current runtime, back to front. A canvas inside
    /// another one is drawn as part of its parent's tree, so it is not listed separately.
    static std::vector<Canvas*> InDrawOrder();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui
