#include "content/art/wheel_art.hpp"

#include <cmath>

#include "content/art/icon_style.hpp"

namespace Zendrik::art {
namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSlots = 16;
constexpr float kSlotDegrees = 360.0f / kSlots;
const Color kInk = Hex(0x1a1f33);
const IconColours kGoldMetal{Hex(0xfff09a), Hex(0xd48a0a), Hex(0x6b3f02), 2.5f, 0.45f};

// An ellipse as a distance field: exact enough for the flat coins, whose edges are all we need.
float SdEllipse(Vec2 p, Vec2 centre, Vec2 radii) {
    const Vec2 q{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
    return (Length(q) - 1.0f) * std::min(radii.x, radii.y);
}

// The wheel face: 16 sectors, slot k centred k·22.5 degrees counter-clockwise from the top, so
// the slot objects laid over it at the same angles sit in their own sector. A gold rim with a
// bulb on every sector boundary frames it.
NamedImage WheelBody() {
    constexpr int kSize = 512;
    constexpr float kFace = 222, kRimMid = 236, kRimWidth = 28, kEdge = 250;
    Canvas cv(kSize, kSize);
    const Vec2 c{kSize * 0.5f, kSize * 0.5f};
    Glow(cv, Box::All(), [&](Vec2 p) { return SdCircle(p, c, kEdge - 6); }, 10.0f, Hex(0x000000, 0.5f));

    ForEachNear(cv, Box::All(), [&](Vec2 p) { return SdCircle(p, c, kFace + 1); }, 1.0f, [&](int x, int y, Vec2 p, float d) {
        const float cov = Coverage(d);
        if (cov <= 0.0f) return;
        const Vec2 v{p.x - c.x, c.y - p.y};  // y up, as the wheel turns on screen
        const float r = Length(v);
        const float degrees = std::atan2(v.y, v.x) * 180.0f / kPi;
        // Sector boundaries lie half a slot either side of each slot's centre line.
        const float fromBoundary = std::fmod(degrees - 90.0f + kSlotDegrees * 0.5f + 720.0f, kSlotDegrees);
        const int slot = static_cast<int>((degrees - 90.0f + kSlotDegrees * 0.5f + 720.0f) / kSlotDegrees) % kSlots;
        const float hue = static_cast<float>(slot) / kSlots;
        const float value = (slot % 2 == 0 ? 0.97f : 0.8f) * (1.0f - 0.2f * SmoothStep(40.0f, kFace, r));
        Color col = Hsv(hue, slot % 2 == 0 ? 0.62f : 0.78f, value);
        // A soft inner shadow under the rim gives the face some depth.
        col = Mix(col, Hex(0x0b0f22), 0.45f * SmoothStep(kFace - 18.0f, kFace, r));
        const float edgeDistance = r * std::sin(std::min(fromBoundary, kSlotDegrees - fromBoundary) * kPi / 180.0f);
        const float line = 1.0f - SmoothStep(1.2f, 2.4f, edgeDistance);
        col = Mix(col, Hex(0xfff3c4), line * SmoothStep(24.0f, 40.0f, r));
        cv.Blend(x, y, col, cov);
    });

    auto rim = [&](Vec2 p) { return SdRing(p, c, kRimMid, kRimWidth); };
    Fill(cv, Box::All(), [&](Vec2 p) { return SdRing(p, c, kRimMid, kRimWidth + 4); }, Hex(0x4a2a02));
    FillShaded(cv, Box::All(), rim, [&](Vec2 p, float) {
        // Lit from above: light at the top of the ring, deeper gold toward the bottom.
        const float t = (p.y - (c.y - kEdge)) / (2 * kEdge);
        Color col = Mix(Hex(0xffe27a), Hex(0xc07808), t);
        const float across = std::fabs(Length(p - c) - kRimMid) / (kRimWidth * 0.5f);
        return Mix(col, Hex(0x8a5204), SmoothStep(0.55f, 1.0f, across));
    });
    for (int i = 0; i < kSlots; ++i) {
        const float a = (90.0f + kSlotDegrees * (static_cast<float>(i) + 0.5f)) * kPi / 180.0f;
        const Vec2 bulb{c.x + std::cos(a) * kRimMid, c.y - std::sin(a) * kRimMid};
        Glow(cv, Box::Around(bulb, 20), [&](Vec2 p) { return SdCircle(p, bulb, 4.0f); }, 12.0f, Hex(0xfff6c8, 0.55f));
        FillShaded(cv, Box::Around(bulb, 9), [&](Vec2 p) { return SdCircle(p, bulb, 6.5f); }, [&](Vec2 p, float d) {
            const Color lit = Mix(Hex(0xffffff), Hex(0xffe48a), Length(p - bulb - Vec2{-2, -2}) / 7.0f);
            return Mix(lit, Hex(0x8a5204), SmoothStep(-1.5f, 0.0f, d));
        });
    }
    return {"wheel/body", cv.ToImage()};
}

// The cap over the wheel's axle: a gold disc with a star.
NamedImage Hub() {
    Canvas cv(128, 128);
    const Vec2 c{64, 62};
    PaintIconShape(cv, [&](Vec2 p) { return SdCircle(p, c, 48); }, kGoldMetal, 14, 110);
    PaintIconShape(cv, [&](Vec2 p) { return SdCircle(p, c, 37); }, {Hex(0xd9900e), Hex(0xffe27a), Hex(0x8a5204), 2.0f, 0.0f},
                   25, 99, false);
    auto star = StarPolygon(c, 27, 12, 5);
    PaintIconShape(cv, [&](Vec2 p) { return SdPolygon(p, star) - 1.5f; },
                   {Hex(0xffffff), Hex(0xfff0b0), Hex(0xa86a06), 2.0f, 0.3f}, 35, 89, false);
    return {"wheel/hub", cv.ToImage()};
}

// The pointer: a red pin whose tip points down into the slot at the top of the wheel. It swings
// about the centre of its round head (the pivot the scene gives it).
NamedImage Pointer() {
    Canvas cv(96, 128);
    const Vec2 head{48, 40};
    auto shape = [&](Vec2 p) {
        const Vec2 blade[3] = {{22, 52}, {74, 52}, {48, 118}};
        return SmoothUnion(SdCircle(p, head, 30), SdPolygon(p, blade, 3) - 2.0f, 8.0f);
    };
    PaintIconShape(cv, shape, {Hex(0xff7a6a), Hex(0xc0142a), Hex(0x4a060c), 4.0f, 0.4f}, 10, 120);
    PaintIconShape(cv, [&](Vec2 p) { return SdCircle(p, head, 11); }, kGoldMetal, 29, 51, false);
    return {"wheel/pointer", cv.ToImage()};
}

// Stacks of gold coins seen from the side, for the three coin prizes.
NamedImage Coins(const char* name, std::initializer_list<std::pair<float, int>> stacks) {
    constexpr int kSize = 128;
    constexpr float kRx = 31, kRy = 11, kThick = 11;
    Canvas cv(kSize, kSize);
    for (const auto& stack : stacks) {
        const float x = stack.first;  // a plain variable: clang 14's lambdas cannot capture bindings
        for (int i = 0; i < stack.second; ++i) {
            const float top = 108.0f - kThick * static_cast<float>(i + 1);
            const Vec2 face{x, top};
            const Vec2 under{x, top + kThick};
            auto coin = [&](Vec2 p) {
                const float side = SdRoundBox(p, {x, top + kThick * 0.5f}, {kRx, kThick * 0.5f}, 0.5f);
                return std::min({SdEllipse(p, face, {kRx, kRy}), SdEllipse(p, under, {kRx, kRy}), side});
            };
            PaintIconShape(cv, coin, {Hex(0xf0a818), Hex(0x9a5a04), Hex(0x5a3402), 2.0f, 0.0f}, top - kRy,
                           top + kThick + kRy, i == 0);
            // A ridge line round the rim, then the lit top face with its inner ring.
            Stroke(cv, Box::Around(under, kRx + 2, kRy + 2),
                   [&](Vec2 p) { return Intersect(SdEllipse(p, {x, top + kThick * 0.5f}, {kRx, kRy}), top + kThick * 0.5f - p.y); },
                   1.2f, Hex(0xffd866, 0.6f));
            FillShaded(cv, Box::Around(face, kRx + 1, kRy + 1), [&](Vec2 p) { return SdEllipse(p, face, {kRx - 1, kRy - 1}); },
                       [&](Vec2 p, float) { return Mix(Hex(0xfff2a0), Hex(0xffc030), (p.y - top + kRy) / (2 * kRy)); });
            Stroke(cv, Box::Around(face, kRx, kRy), [&](Vec2 p) { return SdEllipse(p, face, {kRx - 7, kRy - 3.5f}); }, 1.5f,
                   Hex(0xd08a0c, 0.8f));
        }
    }
    return {name, cv.ToImage()};
}

// Nothing won: a grey "none" sign, plain enough to read at a glance on any sector colour.
NamedImage NoPrize() {
    Canvas cv(128, 128);
    const Vec2 c{64, 62};
    auto shape = [&](Vec2 p) {
        const Vec2 d{std::cos(kPi * 0.25f), -std::sin(kPi * 0.25f)};
        return std::min(SdRing(p, c, 38, 14), SdCapsule(p, c - d * 36.0f, c + d * 36.0f, 7));
    };
    PaintIconShape(cv, shape, {Hex(0xf2f4f8), Hex(0xa9b1c2), kInk, 3.5f, 0.35f}, 18, 106);
    return {"wheel/no_prize", cv.ToImage()};
}

// The close control's cross, red so it stands out on the light icon disc.
NamedImage CloseCross() {
    Canvas cv(96, 96);
    const Vec2 c{48, 48};
    auto shape = [&](Vec2 p) {
        return std::min(SdCapsule(p, c + Vec2{-24, -24}, c + Vec2{24, 24}, 9),
                        SdCapsule(p, c + Vec2{-24, 24}, c + Vec2{24, -24}, 9));
    };
    PaintIconShape(cv, shape, {Hex(0xff7a7a), Hex(0xc0142a), Hex(0x4a060c), 3.0f, 0.35f}, 15, 81);
    return {"wheel/close", cv.ToImage()};
}

// Soft gold rays that fan out behind the prize in the result panel.
NamedImage Rays() {
    constexpr int kSize = 256;
    constexpr int kRays = 12;
    Canvas cv(kSize, kSize);
    const Vec2 c{kSize * 0.5f, kSize * 0.5f};
    ForEachPixel(cv, Box::All(), [&](int x, int y, Vec2 p) {
        const Vec2 v = p - c;
        const float r = Length(v) / (kSize * 0.5f);
        if (r >= 1.0f) return;
        const float a = std::atan2(v.y, v.x);
        const float ray = SmoothStep(0.25f, 0.75f, 0.5f + 0.5f * std::cos(a * kRays));
        const float fade = (1.0f - SmoothStep(0.35f, 1.0f, r));
        const float core = 1.0f - SmoothStep(0.0f, 0.45f, r);
        cv.Blend(x, y, Hex(0xffd45c), std::min(1.0f, fade * (0.15f + 0.5f * ray) + core * 0.35f));
    });
    return {"wheel/rays", cv.ToImage()};
}

}  // namespace

std::vector<Painter> WheelPainters() {
    return {
        WheelBody,
        Hub,
        Pointer,
        [] { return Coins("wheel/coins_small", {{64, 4}}); },
        [] { return Coins("wheel/coins_medium", {{84, 3}, {44, 6}}); },
        [] { return Coins("wheel/coins_large", {{32, 4}, {96, 5}, {64, 7}}); },
        NoPrize,
        CloseCross,
        Rays,
    };
}

std::vector<NamedImage> MakeWheelSprites() { return PaintAll(WheelPainters()); }

}  // namespace Zendrik::art
