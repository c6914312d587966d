#pragma once
// The house style of icons: soft drop shadow, top-to-bottom gradient, dark outline and a
// glossy light band along the top. One call per shape keeps the icon painters short.
#include "content/art/colour.hpp"
#include "content/art/paint.hpp"

namespace Zendrik::art {

struct IconColours {
    Color top;
    Color bottom;
    Color outline;
    float outlineWidth = 3.0f;
    float gloss = 0.35f;  // strength of the top light band
};

/// top/bottom: the shape's vertical extent in pixels, for the gradient. The outline lies
/// outside the shape, so thin strokes keep their full width of colour.
template <class Shape>
void PaintIconShape(Canvas& cv, Shape&& shape, const IconColours& c, float top, float bottom, bool shadow = true) {
    const float w = c.outlineWidth;
    auto outer = [&](Vec2 p) { return shape(p) - w; };
    if (shadow) Shadow(cv, Box::All(), outer, {0, 3.0f}, 3.0f, Hex(0x000000, 0.4f));
    if (w > 0.0f) Fill(cv, Box::All(), outer, c.outline);
    const float span = std::max(bottom - top, 1.0f);
    FillShaded(cv, Box::All(), shape, [&](Vec2 p, float d) {
        float t = (p.y - top) / span;
        Color col = Mix(c.top, c.bottom, t);
        // The light band hugs the upper part of the shape, just inside its edge.
        float band = (1.0f - SmoothStep(0.15f, 0.45f, t)) * SmoothStep(-1.0f, -3.0f, d);
        col = Mix(col, Color::White(), band * c.gloss);
        return Mix(col, c.outline, SmoothStep(-1.5f, 0.0f, d) * 0.5f);
    });
}

}  // namespace Zendrik::art
