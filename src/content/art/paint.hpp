#pragma once
// Filling shapes given as distance functions. Templates so that each painter's lambdas
// inline into the pixel loop: the whole art set is generated at start-up and must be quick.
#include <algorithm>
#include <cmath>

#include "content/art/canvas.hpp"
#include "content/art/shapes.hpp"

namespace Zendrik::art {

/// Pixel rectangle [x0, x1) x [y0, y1); clipped to the canvas before use.
struct Box {
    int x0 = 0, y0 = 0, x1 = 1 << 20, y1 = 1 << 20;
    static Box Around(Vec2 c, float rx, float ry) {
        return {static_cast<int>(std::floor(c.x - rx)), static_cast<int>(std::floor(c.y - ry)),
                static_cast<int>(std::ceil(c.x + rx)) + 1, static_cast<int>(std::ceil(c.y + ry)) + 1};
    }
    static Box Around(Vec2 c, float r) { return Around(c, r, r); }
    static Box All() { return {}; }
};

inline Box Clip(const Canvas& cv, Box b) {
    return {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, cv.Width()), std::min(b.y1, cv.Height())};
}

/// Visits every pixel centre of the box with its position.
template <class Fn>
void ForEachPixel(const Canvas& cv, Box box, Fn&& fn) {
    Box b = Clip(cv, box);
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) fn(x, y, Vec2{x + 0.5f, y + 0.5f});
}

/// Visits the pixels that lie within `reach` pixels outside the shape, with their distance.
/// Blocks of 8x8 pixels whose centre is clearly farther away are skipped: every painter
/// fills whole-canvas boxes, and most of a canvas is far from any one shape.
template <class Shape, class Fn>
void ForEachNear(const Canvas& cv, Box box, Shape&& shape, float reach, Fn&& fn) {
    constexpr int kBlock = 8;
    // Half the block diagonal, with slack for distance bounds that grow up to 1.5x as fast.
    constexpr float kSlack = 8.5f;
    Box b = Clip(cv, box);
    for (int by = b.y0; by < b.y1; by += kBlock) {
        for (int bx = b.x0; bx < b.x1; bx += kBlock) {
            int ex = std::min(bx + kBlock, b.x1), ey = std::min(by + kBlock, b.y1);
            if (shape(Vec2{(bx + ex) * 0.5f, (by + ey) * 0.5f}) > reach + kSlack) continue;
            for (int y = by; y < ey; ++y) {
                for (int x = bx; x < ex; ++x) {
                    Vec2 p{x + 0.5f, y + 0.5f};
                    fn(x, y, p, shape(p));
                }
            }
        }
    }
}

/// Fills a shape; paint(p, d) gives the colour at a point inside (d: distance, <= 0 inside).
template <class Shape, class Paint>
void FillShaded(Canvas& cv, Box box, Shape&& shape, Paint&& paint) {
    ForEachNear(cv, box, shape, 1.0f, [&](int x, int y, Vec2 p, float d) {
        float cov = Coverage(d);
        if (cov > 0.0f) cv.Blend(x, y, paint(p, d), cov);
    });
}

template <class Shape>
void Fill(Canvas& cv, Box box, Shape&& shape, Color c) {
    ForEachNear(cv, box, shape, 1.0f, [&](int x, int y, Vec2, float d) {
        float cov = Coverage(d);
        if (cov > 0.0f) cv.Blend(x, y, c, cov);
    });
}

/// An outline of the given width centred on the shape's edge.
template <class Shape>
void Stroke(Canvas& cv, Box box, Shape&& shape, float width, Color c) {
    auto band = [&](Vec2 p) { return std::fabs(shape(p)) - width * 0.5f; };
    ForEachNear(cv, box, band, 1.0f, [&](int x, int y, Vec2, float d) {
        float cov = Coverage(d);
        if (cov > 0.0f) cv.Blend(x, y, c, cov);
    });
}

/// A soft shadow: the shape moved by offset, its edge blurred over `softness` pixels.
template <class Shape>
void Shadow(Canvas& cv, Box box, Shape&& shape, Vec2 offset, float softness, Color c) {
    auto moved = [&](Vec2 p) { return shape(p - offset); };
    ForEachNear(cv, box, moved, softness, [&](int x, int y, Vec2, float d) {
        float cov = 1.0f - SmoothStep(-softness, softness, d);
        if (cov > 0.0f) cv.Blend(x, y, c, cov);
    });
}

/// A halo of added light around a shape, falling off over `radius` pixels outside it.
template <class Shape>
void Glow(Canvas& cv, Box box, Shape&& shape, float radius, Color c) {
    ForEachNear(cv, box, shape, radius, [&](int x, int y, Vec2, float dist) {
        float d = std::max(dist, 0.0f) / radius;
        float k = 1.0f / (1.0f + d * d * 4.0f) - 0.2f * d;
        if (k > 0.0f) cv.AddLight(x, y, c, k);
    });
}

}  // namespace Zendrik::art
