#include "content/art/shop_art.hpp"

#include "content/art/icon_style.hpp"
#include "content/art/ui_sprites.hpp"

namespace Zendrik::art {
namespace {

// The glossy arcade button of the interface, painted in its own colour: the state of a skin
// item is told by the button's picture, so the colour is baked in rather than tinted.
NamedImage StateButton(const char* name, Color light, Color dark, Color lip) {
    Canvas cv(128, 96);
    auto lipShape = [](Vec2 p) { return SdRoundBox(p, {64, 50}, {58, 38}, 26); };
    auto face = [](Vec2 p) { return SdRoundBox(p, {64, 45}, {58, 35}, 26); };
    Shadow(cv, Box::All(), lipShape, {0, 3}, 4.0f, Hex(0x000000, 0.45f));
    Fill(cv, Box::All(), lipShape, lip);
    FillShaded(cv, Box::All(), face, [&](Vec2 p, float d) {
        float t = (p.y - 10) / 70.0f;
        Color c = Mix(light, dark, t);
        c = Mix(c, Hex(0xffffff), (1.0f - SmoothStep(0.38f, 0.42f, t)) * 0.35f);
        return Mix(c, lip, SmoothStep(-2.0f, 0.0f, d) * 0.6f);
    });
    return {name, cv.ToImage(), 36};
}

// A glowing gold ring around a chosen food or pit button; its middle stays clear, so drawn
// 9-sliced it frames a button of any size.
NamedImage SelectFrame() {
    Canvas cv(96, 96);
    auto ring = [](Vec2 p) { return std::fabs(SdRoundBox(p, {48, 48}, {38, 38}, 18)) - 3.5f; };
    Glow(cv, Box::All(), ring, 9.0f, Hex(0xffc83a, 0.55f));
    FillShaded(cv, Box::All(), ring, [](Vec2 p, float) { return Mix(Hex(0xfff2a8), Hex(0xffb21e), (p.y - 8) / 80.0f); });
    return {"shop/select_frame", cv.ToImage(), 34};
}

// The preview snake shows through this frame: only the rim is painted, with a faint sheen at the
// top corners, so nothing covers the snake drawn beneath the interface.
NamedImage StageFrame() {
    Canvas cv(128, 128);
    auto box = [](Vec2 p) { return SdRoundBox(p, {64, 64}, {58, 58}, 26); };
    auto rim = [&](Vec2 p) { return std::fabs(box(p)) - 2.0f; };
    Glow(cv, Box::All(), rim, 6.0f, Hex(0x5ab4ff, 0.25f));
    FillShaded(cv, Box::All(), rim, [](Vec2 p, float) { return Mix(Hex(0x9fc8ff, 0.95f), Hex(0x4a5ea8, 0.8f), (p.y - 6) / 116.0f); });
    return {"shop/stage_frame", cv.ToImage(), 44};
}

NamedImage BackArrow() {
    Canvas cv(kUiIconSize, kUiIconSize);
    auto arrow = [](Vec2 p) {
        float head = SdPolygon(p, std::vector<Vec2>{{16, 48}, {46, 20}, {46, 76}}) - 3.0f;
        float shaft = SdRoundBox(p, {56, 48}, {24, 10}, 6);
        return SmoothUnion(head, shaft, 3.0f);
    };
    PaintIconShape(cv, arrow, {Hex(0x3a4a8a), Hex(0x1a2352), Hex(0x0b0f22), 2.0f, 0.3f}, 20, 76);
    return {"shop/back", cv.ToImage()};
}

}  // namespace

std::vector<NamedImage> MakeShopSprites() {
    std::vector<NamedImage> out;
    out.push_back(StateButton("shop/button_buy", Hex(0x9dff8a), Hex(0x3cc25a), Hex(0x1f7a36)));
    out.push_back(StateButton("shop/button_use", Hex(0xa8e4ff), Hex(0x4a9eea), Hex(0x24568f)));
    out.push_back(StateButton("shop/button_in_use", Hex(0xffe88a), Hex(0xf0a820), Hex(0x94600c)));
    out.push_back(SelectFrame());
    out.push_back(StageFrame());
    out.push_back(BackArrow());
    return out;
}

}  // namespace Zendrik::art
