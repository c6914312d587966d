#include "content/art/menu_art.hpp"

#include <algorithm>
#include <cstdint>

#include "content/art/canvas.hpp"
#include "content/art/colour.hpp"
#include "content/art/paint.hpp"
#include "content/art/shapes.hpp"

namespace Zendrik::art {
namespace {

// Behind every screen outside the match: the arena at night, deep blue with a few out-of-focus
// pellets glowing in it. Small, since it is stretched and only soft shapes survive that.
NamedImage Backdrop() {
    constexpr int kSize = 256;
    Canvas cv(kSize, kSize);
    ForEachPixel(cv, Box::All(), [&](int x, int y, Vec2) {
        const float t = static_cast<float>(y) / kSize;
        const float dx = (static_cast<float>(x) - kSize * 0.5f) / kSize;
        const float vignette = 1.0f - 0.9f * (dx * dx + (t - 0.55f) * (t - 0.55f));
        cv.Blend(x, y, Shade(Mix(Hex(0x0a0f24), Hex(0x1b2550), t), std::clamp(vignette, 0.4f, 1.0f)), 1.0f);
    });
    struct Bokeh { float x, y, r; std::uint32_t colour; float strength; };
    const Bokeh lights[] = {
        {30, 200, 22, 0x5cf0c0, 0.35f}, {210, 220, 16, 0xff7ab8, 0.3f}, {180, 60, 26, 0x5ab4ff, 0.3f},
        {60, 70, 12, 0xffd45c, 0.35f},  {128, 150, 9, 0xb48cff, 0.3f},  {235, 120, 11, 0x7affa0, 0.25f},
        {95, 235, 8, 0xffa35c, 0.3f},   {20, 120, 7, 0x8cd8ff, 0.3f},
    };
    for (const Bokeh& b : lights)
        Glow(cv, Box::All(), [&](Vec2 p) { return SdCircle(p, {b.x, b.y}, b.r * 0.3f); }, b.r, Hex(b.colour, b.strength));
    return {"ui/backdrop", cv.ToImage()};
}

}  // namespace

std::vector<NamedImage> MakeMenuSprites() {
    std::vector<NamedImage> out;
    out.push_back(Backdrop());
    return out;
}

}  // namespace Zendrik::art
