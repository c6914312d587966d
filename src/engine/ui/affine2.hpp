#pragma once
// A 2D affine map (scale, rotation, translation) from a widget's own frame to its canvas.
#include <array>
#include <cmath>
#include <optional>

#include "engine/core/math.hpp"
#include "engine/ui/rect.hpp"

namespace engine::ui {

/// x' = a·x + c·y + tx,  y' = b·x + d·y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    /// Counter-clockwise by `degrees`, as the rest of the engine measures angles.
    static Affine2 Rotate(float degrees) {
        const float r = degrees * kDeg2Rad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// `*this` after `inner`: (A * B)(p) = A(B(p)).
    Affine2 operator*(const Affine2& inner) const {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,
                a * inner.c + c * inner.d, b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    /// None when the map collapses the plane (a widget scaled to zero covers no point).
    std::optional<Affine2> Inverse() const {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return std::nullopt;
        const float inv = 1.0f / det;
        Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    /// The rectangle's corners, bottom-left first and counter-clockwise.
    std::array<Vec2, 4> Corners(const Rect& r) const {
        return {Apply(r.min), Apply({r.max.x, r.min.y}), Apply(r.max), Apply({r.min.x, r.max.y})};
    }
    /// The smallest axis-aligned rectangle holding the mapped one.
    Rect Bounds(const Rect& r) const {
        const auto cs = Corners(r);
        Rect out{cs[0], cs[0]};
        for (const Vec2& p : cs) {
            out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y)};
            out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y)};
        }
        return out;
    }
};

}  // namespace engine::ui
