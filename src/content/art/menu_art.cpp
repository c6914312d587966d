#include "content/art/menu_art.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/art/canvas.hpp"
#include "content/art/colour.hpp"
#include "content/art/icon_style.hpp"
#include "content/art/paint.hpp"
#include "content/art/shapes.hpp"
#include "content/art/ui_sprites.hpp"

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

// A settings tab: rounded on top, square at the bottom where it meets the panel. The selected
// one is lit; the others sink back.
NamedImage Tab(bool selected) {
    Canvas cv(128, 72);
    auto shape = [](Vec2 p) { return Union(SdRoundBox(p, {64, 40}, {58, 30}, 20), SdRoundBox(p, {64, 60}, {58, 12}, 0)); };
    FillShaded(cv, Box::All(), shape, [&](Vec2 p, float d) {
        const float t = (p.y - 10) / 62.0f;
        Color c = selected ? Mix(Hex(0x5a78e6), Hex(0x25305a), t) : Mix(Hex(0x1d2446), Hex(0x141a36), t);
        return Mix(c, selected ? Hex(0x9fb4ff) : Hex(0x3a4470), SmoothStep(-2.5f, 0.0f, d));
    });
    return {selected ? "ui/tab_selected" : "ui/tab", cv.ToImage(), 24};
}

// A rounded badge for small readouts (coins, best score): a panel's look at a third of its height,
// without the drop shadow that a squeezed panel shows as dark marks at its ends.
NamedImage Pill() {
    Canvas cv(128, 64);
    auto shape = [](Vec2 p) { return SdRoundBox(p, {64, 32}, {60, 28}, 26); };
    FillShaded(cv, Box::All(), shape, [](Vec2 p, float d) {
        Color c = Mix(Hex(0x25305a, 0.96f), Hex(0x161c38, 0.96f), (p.y - 4) / 56.0f);
        c = Mix(c, Hex(0x5a6cb0), SmoothStep(-3.5f, -2.0f, d) * (1.0f - SmoothStep(-1.0f, 0.0f, d)));
        return Mix(c, Hex(0x0b0f22), SmoothStep(-1.0f, 0.0f, d));
    });
    return {"ui/pill", cv.ToImage(), 30};
}

const IconColours kMenuIcon{Hex(0xffffff), Hex(0xdfe4ef), Hex(0x1a1f33), 3.0f, 0.0f};

NamedImage Gear() {
    Canvas cv(kUiIconSize, kUiIconSize);
    const Vec2 c{48, 48};
    auto shape = [&](Vec2 p) {
        const Vec2 d = p - c;
        const float angle = std::atan2(d.y, d.x);
        // Eight teeth: the radius swells where the angle passes a tooth.
        const float tooth = SmoothStep(0.35f, 0.6f, std::cos(angle * 8.0f));
        const float body = Length(d) - (27.0f + 8.0f * tooth);
        return Subtract(body, SdCircle(p, c, 11));
    };
    PaintIconShape(cv, shape, kMenuIcon, 12, 84);
    return {"ui/icon_gear", cv.ToImage()};
}

NamedImage Wheel() {
    Canvas cv(kUiIconSize, kUiIconSize);
    const Vec2 c{48, 50};
    const Color sectors[] = {Hex(0xff5a7a), Hex(0xffc23a), Hex(0x4ad991), Hex(0x4aa8ff), Hex(0xb47aff), Hex(0xff8a3a)};
    Shadow(cv, Box::All(), [&](Vec2 p) { return SdCircle(p, c, 38); }, {0, 3}, 3.0f, Hex(0x000000, 0.4f));
    Fill(cv, Box::All(), [&](Vec2 p) { return SdCircle(p, c, 40); }, Hex(0x1a1f33));
    FillShaded(cv, Box::All(), [&](Vec2 p) { return SdCircle(p, c, 36); }, [&](Vec2 p, float) {
        const Vec2 d = p - c;
        float a = std::atan2(d.y, d.x) + 3.14159265f;
        const int i = static_cast<int>(a / (2 * 3.14159265f) * 6.0f) % 6;
        return sectors[i];
    });
    Fill(cv, Box::All(), [&](Vec2 p) { return SdCircle(p, c, 8); }, Hex(0xffffff));
    const std::vector<Vec2> pointer = {{40, 4}, {56, 4}, {48, 20}};
    PaintIconShape(cv, [&](Vec2 p) { return SdPolygon(p, pointer) - 1.0f; }, kMenuIcon, 4, 20, false);
    return {"ui/icon_wheel", cv.ToImage()};
}

NamedImage Close() {
    Canvas cv(kUiIconSize, kUiIconSize);
    auto shape = [](Vec2 p) {
        return std::min(SdCapsule(p, {30, 30}, {66, 66}, 7.0f), SdCapsule(p, {66, 30}, {30, 66}, 7.0f));
    };
    PaintIconShape(cv, shape, kMenuIcon, 22, 74);
    return {"ui/icon_close", cv.ToImage()};
}

NamedImage Arrow() {
    Canvas cv(kUiIconSize, kUiIconSize);
    const std::vector<Vec2> head = {{30, 18}, {74, 48}, {30, 78}};
    PaintIconShape(cv, [&](Vec2 p) { return SdPolygon(p, head) - 5.0f; }, kMenuIcon, 14, 82);
    return {"ui/icon_arrow", cv.ToImage()};
}

// The mouse pointer of the help pictures.
NamedImage Cursor() {
    Canvas cv(kUiIconSize, kUiIconSize);
    const std::vector<Vec2> outline = {{20, 8}, {20, 76}, {37, 61}, {50, 88}, {62, 82}, {49, 56}, {72, 56}};
    PaintIconShape(cv, [&](Vec2 p) { return SdPolygon(p, outline) - 1.0f; }, kMenuIcon, 8, 88);
    return {"ui/cursor", cv.ToImage()};
}

}  // namespace

std::vector<NamedImage> MakeMenuSprites() {
    std::vector<NamedImage> out;
    out.push_back(Backdrop());
    out.push_back(Pill());
    out.push_back(Tab(true));
    out.push_back(Tab(false));
    out.push_back(Gear());
    out.push_back(Wheel());
    out.push_back(Close());
    out.push_back(Arrow());
    out.push_back(Cursor());
    return out;
}

}  // namespace Zendrik::art
