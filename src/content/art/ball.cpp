/*
 * Paints one shaded disc in layers: an optional halo, a soft dark outline, then a body lit pixel
 * by pixel as a half sphere. The caller's surface function supplies colour and emission at each
 * point, while the look sets the lighting strengths. The body comes last so that it covers what
 * the other layers left inside the disc.
 */
#include "content/art/ball.hpp"

#include <cmath>

#include "content/art/paint.hpp"

namespace Zendrik::art {
namespace {

// Upper-left key light and the half vector toward a viewer straight above.
constexpr float kLx = -0.45f, kLy = -0.55f, kLz = 0.70f;

// Raises by repeated squaring: n = 24 needs five rounds and multiplies v^8 by v^16. An n of zero
// or less gives 1.
float IntPow(float v, int n) {
    float r = 1.0f;
    while (n > 0) {
        if (n & 1) r *= v;
        v *= v;
        n >>= 1;
    }
    return r;
}

}  // namespace

void PaintBall(Canvas& cv, Vec2 c, float r, const SurfaceFn& surface, const BallLook& look) {
    const float ll = std::sqrt(kLx * kLx + kLy * kLy + kLz * kLz);
    const float lx = kLx / ll, ly = kLy / ll, lz = kLz / ll;
    float hx = lx, hy = ly, hz = lz + 1.0f;
    const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    hx /= hl, hy /= hl, hz /= hl;

    if (look.halo.a > 0.0f && look.haloRadius > 0.0f) {
        Glow(cv, Box::Around(c, r + look.haloRadius), [&](Vec2 p) { return SdCircle(p, c, r); }, look.haloRadius,
             look.halo);
    }
    if (look.outline.a > 0.0f) {
        float w = look.outlineWidth;
        Shadow(cv, Box::Around(c, r + w * 2.0f), [&](Vec2 p) { return SdCircle(p, c, r + w * 0.5f); }, {0, 0},
               w * 0.5f, look.outline);
    }

    // The radius must not be zero.
    const float inv = 1.0f / r;
    FillShaded(cv, Box::Around(c, r + 1.0f), [&](Vec2 p) { return SdCircle(p, c, r); },
               [&](Vec2 p, float d) {
                   float u = (p.x - c.x) * inv, v = (p.y - c.y) * inv;
                   // The box reaches a pixel past the disc, where the sum exceeds 1; the clamp
                   // keeps the square root below real.
                   float rr = std::min(u * u + v * v, 1.0f);
                   float nz = std::sqrt(1.0f - rr);
                   float diffuse = std::max(0.0f, u * lx + v * ly + nz * lz);
                   float specular = IntPow(std::max(0.0f, u * hx + v * hy + nz * hz), look.shininess) * look.gloss;
                   float rim = SmoothStep(0.7f, 1.0f, std::sqrt(rr)) * look.rimDarken;
                   // Full diffuse light at the default ambient gives 0.45 + 0.55 * 1.25 = 1.1375,
                   // hence the clamps at the end.
                   float light = (look.ambient + (1.0f - look.ambient) * diffuse * 1.25f) * (1.0f - rim);
                   Surface s = surface(u, v);
                   float e = s.emission;
                   // Emission pulls the factor toward 1: light 0.4 with emission 0.5 gives 0.7.
                   float k = light * (1.0f - e) + e;
                   Color out{s.base.r * k + specular, s.base.g * k + specular, s.base.b * k + specular, 1.0f};
                   // A crisp inner edge line keeps the disc readable on any background.
                   float edge = SmoothStep(-3.0f, -0.5f, d) * 0.55f;
                   out = Mix(out, look.outline.WithAlpha(1.0f), edge);
                   out.r = std::min(out.r, 1.0f);
                   out.g = std::min(out.g, 1.0f);
                   out.b = std::min(out.b, 1.0f);
                   return out;
               });
}

}  // namespace Zendrik::art
