#pragma once
// A lit sphere seen from above: the shape of every snake segment and head, and of the
// round glossy pieces of the interface. Light comes from the upper left of the sprite.
#include <functional>

#include "content/art/canvas.hpp"
#include "content/art/colour.hpp"

namespace Zendrik::art {

/// What the sphere's skin looks like at a point; emission ignores the lighting (glowing parts).
struct Surface {
    Color base;
    float emission = 0.0f;
};

/// u, v in [-1, 1] across the disc, u toward +x (the way the snake moves), v toward +y.
using SurfaceFn = std::function<Surface(float u, float v)>;

struct BallLook {
    Color outline = Hex(0x05070d, 0.6f);  // soft dark rim, so overlapping segments stay apart
    float outlineWidth = 4.0f;             // in pixels, beyond the disc edge
    float ambient = 0.45f;
    float gloss = 0.5f;                    // specular strength
    int shininess = 24;                    // specular sharpness
    float rimDarken = 0.35f;
    Color halo = Color::Clear();           // light added around the disc (neon, lava)
    float haloRadius = 0.0f;
};

void PaintBall(Canvas& cv, engine::Vec2 centre, float radius, const SurfaceFn& surface, const BallLook& look);

}  // namespace Zendrik::art
