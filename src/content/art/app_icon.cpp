#include "content/art/app_icon.hpp"

#include <algorithm>
#include <cmath>

#include "content/art/ball.hpp"
#include "content/art/paint.hpp"

namespace Zendrik::art {
namespace {

// The classic skin, the one every new player starts with.
const Color kSkinCentre = Hex(0x9dff5a);
const Color kSkinEdge = Hex(0x2f9e2a);
const Color kInk = Hex(0x0d0f16);

// Everything below is in units of the icon's side, so one layout serves every size.
struct Layout {
    float s;
    Vec2 At(float x, float y) const { return {x * s, y * s}; }
    float Len(float v) const { return v * s; }
};

void PaintArena(Canvas& cv, const Layout& l) {
    const Vec2 c = l.At(0.5f, 0.5f);
    const float r = l.Len(0.47f);
    auto disc = [&](Vec2 p) { return SdCircle(p, c, r); };
    Shadow(cv, Box::All(), disc, {0, l.Len(0.012f)}, l.Len(0.015f), Hex(0x000000, 0.45f));
    FillShaded(cv, Box::All(), disc, [&](Vec2 p, float d) {
        // Lit from above the middle, fading to the night at the rim like the menu's backdrop.
        float t = std::min(Length(p - l.At(0.5f, 0.4f)) / l.Len(0.58f), 1.0f);
        Color col = t < 0.55f ? Mix(Hex(0x2a3872), Hex(0x17204a), t / 0.55f)
                              : Mix(Hex(0x17204a), Hex(0x0a0f24), (t - 0.55f) / 0.45f);
        const float rim = l.Len(0.02f);
        col = Mix(col, Hex(0x5a6cb0), SmoothStep(-rim * 1.6f, -rim, d) * (1.0f - SmoothStep(-rim * 0.6f, -rim * 0.3f, d)));
        return Mix(col, Hex(0x0b0f22), SmoothStep(-rim * 0.5f, 0.0f, d));
    });
}

void PaintPellet(Canvas& cv, const Layout& l) {
    const Vec2 c = l.At(0.78f, 0.24f);
    const float r = l.Len(0.055f);
    auto shape = [&](Vec2 p) { return SdCircle(p, c, r); };
    // Its light stays on the arena: the icon's corners must stay clear for any menu colour.
    const Vec2 arena = l.At(0.5f, 0.5f);
    const float arenaR = l.Len(0.47f);
    const float reach = r * 2.2f;
    const Color light = Hex(0xffb020, 0.55f);
    ForEachNear(cv, Box::Around(c, r + reach * 1.6f), shape, reach * 1.6f, [&](int x, int y, Vec2 p, float dist) {
        float d = std::max(dist, 0.0f) / reach;
        float k = (1.0f / (1.0f + d * d * 4.0f) - 0.2f * d) * Coverage(SdCircle(p, arena, arenaR));
        if (k > 0.0f) cv.AddLight(x, y, light, k);
    });
    FillShaded(cv, Box::Around(c, r + 2), shape, [&](Vec2 p, float) {
        float t = std::min(Length(p - (c + Vec2{-r * 0.3f, -r * 0.35f})) / (r * 1.4f), 1.0f);
        return t < 0.5f ? Mix(Hex(0xfff6c8), Hex(0xffd45c), t / 0.5f) : Mix(Hex(0xffd45c), Hex(0xe08a00), (t - 0.5f) / 0.5f);
    });
}

BallLook SkinLook(float radius) {
    BallLook look;
    // The game's segments are 52 px discs with a 4 px rim; keep that proportion.
    look.outlineWidth = std::max(radius * 4.0f / 52.0f, 1.0f);
    return look;
}

void PaintSegment(Canvas& cv, Vec2 c, float r) {
    PaintBall(cv, c, r, [](float u, float v) { return Surface{Mix(kSkinCentre, kSkinEdge, std::sqrt(u * u + v * v))}; },
              SkinLook(r));
}

// Two eyes on the head's front half, pupils turned the way the head faces (unit vector).
void PaintEyes(Canvas& cv, Vec2 head, float r, Vec2 facing) {
    const Vec2 side{-facing.y, facing.x};
    for (float k : {-1.0f, 1.0f}) {
        Vec2 eye = head + facing * (r * 0.30f) + side * (k * r * 0.42f);
        float er = r * 0.34f;
        auto white = [&](Vec2 p) { return SdCircle(p, eye, er); };
        Shadow(cv, Box::Around(eye, er * 1.6f), white, {0, er * 0.12f}, er * 0.2f, Hex(0x000000, 0.45f));
        FillShaded(cv, Box::Around(eye, er + 2), white, [&](Vec2 p, float d) {
            float t = std::clamp((p.y - eye.y) / er * 0.5f + 0.5f, 0.0f, 1.0f);
            Color c = Mix(Hex(0xffffff), Hex(0xd6dbe8), t);
            // The rim scales with the eye: at menu sizes a fixed pixel rim would swallow the white.
            return Mix(c, kInk, SmoothStep(-er * 0.16f, 0.0f, d));
        });
        Vec2 pupil = eye + facing * (er * 0.36f);
        float pr = er * 0.5f;
        Fill(cv, Box::Around(pupil, pr + 2), [&](Vec2 p) { return SdCircle(p, pupil, pr); }, kInk);
        Vec2 glint = pupil + Vec2{-pr * 0.3f, -pr * 0.35f};
        Fill(cv, Box::Around(glint, pr), [&](Vec2 p) { return SdCircle(p, glint, pr * 0.34f); }, Hex(0xffffff, 0.95f));
    }
}

}  // namespace

engine::Image PaintAppIcon(int size) {
    size = std::max(size, 16);
    Canvas cv(size, size);
    const Layout l{static_cast<float>(size)};
    PaintArena(cv, l);
    PaintPellet(cv, l);
    // The neck winds up from the lower left; tail first so each segment overlaps the one behind.
    const Vec2 neck[] = {l.At(0.20f, 0.80f), l.At(0.29f, 0.76f), l.At(0.37f, 0.69f), l.At(0.42f, 0.61f), l.At(0.48f, 0.54f)};
    const float radii[] = {0.085f, 0.095f, 0.105f, 0.115f, 0.125f};
    for (int i = 0; i < 5; ++i) PaintSegment(cv, neck[i], l.Len(radii[i]));
    const Vec2 head = l.At(0.56f, 0.44f);
    const float headR = l.Len(0.19f);
    PaintSegment(cv, head, headR);
    Vec2 toPellet = l.At(0.78f, 0.24f) - head;
    PaintEyes(cv, head, headR, toPellet * (1.0f / Length(toPellet)));
    return cv.ToImage();
}

}  // namespace Zendrik::art
