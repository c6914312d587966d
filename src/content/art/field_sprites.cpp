/*
 * Paints the arena's overlay sprites from formulas, with no picture files involved. Each painter
 * creates a Canvas, lays colour on it from back to front and returns it through ToImage, so the
 * order of calls decides what covers what. Shapes are signed distances, negative inside, and
 * SmoothStep turns a distance into a soft edge or a falloff. The painters share no state, and
 * MakeFieldSprites gathers their results under fixed names.
 */
#include "content/art/field_sprites.hpp"

#include <cmath>

#include "content/art/colour.hpp"
#include "content/art/paint.hpp"

namespace Zendrik::art {

engine::Image MakeBorderStrip(bool colourSafe) {
    constexpr int kW = 128, kH = 64;
    constexpr float kTop = 18.0f, kBottom = 46.0f, kPeriod = 32.0f;
    Canvas cv(kW, kH);
    ForEachPixel(cv, Box::All(), [&](int x, int y, Vec2 p) {
        // Diagonal hazard bands; the 32 px period divides the width, so the strip tiles.
        float s = p.x + p.y;
        // A floor-based remainder in the range 0 to 32: s = 70 gives 70 - 64 = 6. Moving 128 px
        // right adds four whole periods and changes nothing, which is what lets the strip repeat.
        float band = s - std::floor(s / kPeriod) * kPeriod;
        // Dark up to 14.5, warm from 16 to 30.5, then back to dark by 32. Ending at the value it
        // starts with avoids a hard jump where the period wraps.
        float stripe = SmoothStep(14.5f, 16.0f, band) * (1.0f - SmoothStep(30.5f, 32.0f, band));
        // Coverage of the strip's body, 1 between kTop and kBottom with one-pixel soft edges;
        // outside them the canvas stays clear for the glow.
        float inside = SmoothStep(kTop - 0.5f, kTop + 0.5f, p.y) * (1.0f - SmoothStep(kBottom - 0.5f, kBottom + 0.5f, p.y));
        float across = (p.y - kTop) / (kBottom - kTop);
        // The safe palette keeps red out: yellow-orange bands on navy read alike to every eye.
        Color warm = colourSafe ? Mix(Hex(0xffd21f), Hex(0xff9f1c), across) : Mix(Hex(0xffb02e), Hex(0xff4a1c), across);
        Color dark = colourSafe ? Mix(Hex(0x0c1c44), Hex(0x050c24), across) : Mix(Hex(0x3a0c06), Hex(0x1f0503), across);
        Color c = Mix(dark, warm, stripe);
        // Distance to the nearer long edge. The light line is full within 0.5 px and gone at 2 px,
        // and multiplying by inside keeps it from spilling out of the body.
        float edgeLine = std::min(std::fabs(p.y - kTop), std::fabs(p.y - kBottom));
        c = Mix(c, Hex(colourSafe ? 0xffffff : 0xffe08a), (1.0f - SmoothStep(0.5f, 2.0f, edgeLine)) * inside);
        cv.Blend(x, y, c, inside);
        // A red glow spills out of both edges, strongest on the field side.
        float out = p.y < kTop ? (kTop - p.y) / kTop : (p.y > kBottom ? (p.y - kBottom) / (kH - kBottom) : 0.0f);
        if (out > 0.0f) {
            // The squared falloff reaches zero at the picture's top and bottom, so the glow is not
            // cut off. At y = 9, out is 0.5 and k is 0.25 * 0.85, about 0.21.
            float k = (1.0f - out) * (1.0f - out) * (p.y < kTop ? 0.85f : 0.5f);
            cv.AddLight(x, y, Hex(0xff3a1a), k);
        }
    });
    return cv.ToImage();
}

// Layers run shadow, gold body, lower band, jewels, highlights. The shadow and the body use the
// same combined shape, so a change to the outline moves both.
engine::Image MakeCrown() {
    constexpr int kW = 128, kH = 96;
    Canvas cv(kW, kH);
    const std::vector<Vec2> outline = {{18, 78}, {12, 30}, {40, 52}, {64, 18}, {88, 52}, {116, 30}, {110, 78}};
    // Subtracting 3 grows the polygon by 3 px and rounds its corners.
    auto body = [&](Vec2 p) { return SdPolygon(p, outline) - 3.0f; };
    auto tipBalls = [&](Vec2 p) {
        return std::min({SdCircle(p, {12, 27}, 7), SdCircle(p, {64, 14}, 8), SdCircle(p, {116, 27}, 7)});
    };
    // The smaller of two distances is their union, so points and balls are shaded as one piece
    // with no seam between them.
    auto crown = [&](Vec2 p) { return std::min(body(p), tipBalls(p)); };
    Shadow(cv, Box::All(), crown, {0, 4}, 4.0f, Hex(0x000000, 0.45f));
    FillShaded(cv, Box::All(), crown, [&](Vec2 p, float d) {
        // Runs from 0 at y = 10 to 1 at y = 82, roughly the crown's height. The two mixes split it
        // at 0.55, pale to gold above and gold to brown below.
        float t = (p.y - 10.0f) / 72.0f;
        Color gold = Mix(Hex(0xfff3a0), Hex(0xe0a010), SmoothStep(0.0f, 0.55f, t));
        gold = Mix(gold, Hex(0xa8620a), SmoothStep(0.55f, 1.0f, t));
        // Darkens the last 3 px inside the edge, which draws an outline without a separate stroke.
        return Mix(gold, Hex(0x6b3a05), SmoothStep(-3.0f, -0.5f, d));
    });
    // The band across the bottom and its jewels.
    auto band = [&](Vec2 p) { return SdRoundBox(p, {64, 70}, {47, 8}, 4); };
    FillShaded(cv, Box::All(), band, [&](Vec2 p, float d) {
        Color c = Mix(Hex(0xffe27a), Hex(0xc77e0c), (p.y - 62.0f) / 16.0f);
        return Mix(c, Hex(0x7a4306), SmoothStep(-2.0f, -0.3f, d));
    });
    const struct { Vec2 at; float r; std::uint32_t colour; } jewels[] = {
        {{64, 70}, 6.5f, 0xff2f4f}, {{38, 70}, 4.5f, 0x2fa8ff}, {{90, 70}, 4.5f, 0x2fa8ff}};
    for (const auto& j : jewels) {
        // The box limits the work to the jewel's surroundings, with 2 px spare for the soft edge.
        FillShaded(cv, Box::Around(j.at, j.r + 2), [&](Vec2 p) { return SdCircle(p, j.at, j.r); },
                   [&](Vec2 p, float d) {
                       // The gradient runs over the jewel's own height: for the middle one, y =
                       // 63.5 gives 0 and y = 76.5 gives 1.
                       Color c = Mix(Shade(Hex(j.colour), 1.3f), Shade(Hex(j.colour), 0.6f), (p.y - j.at.y + j.r) / (2 * j.r));
                       return Mix(c, Hex(0x3a1a05), SmoothStep(-1.5f, 0.0f, d));
                   });
        // A small glint up and to the left. Its far side lies about 0.8 radii from the centre, so
        // it stays within the jewel.
        Fill(cv, Box::Around(j.at, j.r), [&](Vec2 p) { return SdCircle(p, j.at - Vec2{j.r * 0.35f, j.r * 0.35f}, j.r * 0.3f); },
             Hex(0xffffff, 0.85f));
    }
    // Highlight along the left slope of every point.
    for (auto seg : {std::pair<Vec2, Vec2>{{20, 70}, {16, 40}}, {{58, 44}, {63, 26}}, {{104, 44}, {112, 38}}}) {
        Fill(cv, Box::All(), [&](Vec2 p) { return SdCapsule(p, seg.first, seg.second, 1.6f); }, Hex(0xffffff, 0.55f));
    }
    return cv.ToImage();
}

engine::Image MakeBoostGlow() {
    constexpr int kSize = 128;
    Canvas cv(kSize, kSize);
    const Vec2 c{kSize * 0.5f, kSize * 0.5f};
    ForEachPixel(cv, Box::All(), [&](int x, int y, Vec2 p) {
        // Distance as a fraction of half the width, so 1 touches the middle of each side. The
        // corners beyond it are left transparent.
        float r = Length(p - c) / (kSize * 0.5f);
        if (r >= 1.0f) return;
        // A broad falloff with a brighter heart: it reads as light, not as a disc.
        float k = (1.0f - r) * (1.0f - r) * 0.7f + std::exp(-r * r * 10.0f) * 0.3f;
        // Strength travels in the colour's alpha, with full coverage. It is 1.0 at the centre and
        // about 0.2 halfway out.
        cv.Blend(x, y, Hex(0xffffff, k), 1.0f);
    });
    return cv.ToImage();
}

engine::Image MakeBoostTrail() {
    constexpr int kSize = 128;
    Canvas cv(kSize, kSize);
    const Vec2 c{kSize * 0.5f, kSize * 0.5f};
    ForEachPixel(cv, Box::All(), [&](int x, int y, Vec2 p) {
        float r = Length(p - c) / (kSize * 0.5f);
        if (r >= 1.0f) return;
        // Brightest just outside the segment's edge (drawn at about half this width), falling
        // off softly outward: a rim of light around the body rather than a disc under it.
        float rim = std::exp(-(r - 0.5f) * (r - 0.5f) * 28.0f);
        float spill = (1.0f - r) * (1.0f - r) * 0.35f;
        // The cap keeps alpha within 1 where rim and spill add up, and the last factor brings it
        // to zero at the sprite's edge. At r = 0.5 the sum is 0.9 + 0.0875 = 0.9875; at the centre
        // it is about 0.35.
        float k = std::min(1.0f, rim * 0.9f + spill) * (1.0f - SmoothStep(0.85f, 1.0f, r));
        Color warm = Mix(Hex(0xfff6d8), Hex(0xffb347), SmoothStep(0.45f, 0.9f, r));
        cv.Blend(x, y, warm.WithAlpha(k), 1.0f);
    });
    return cv.ToImage();
}

engine::Image MakeMagnetCircle() {
    constexpr int kSize = 256;
    Canvas cv(kSize, kSize);
    const Vec2 c{kSize * 0.5f, kSize * 0.5f};
    // Gives a radius of 120. The 8 px margin holds the 7 px halo, so keep it wider than the halo
    // if either changes.
    const float r = kSize * 0.5f - 8.0f;
    ForEachPixel(cv, Box::All(), [&](int x, int y, Vec2 p) {
        float d = Length(p - c);
        // Fill thickens toward the rim so the catch radius reads without hiding the field.
        float fill = (1.0f - SmoothStep(r - 1.0f, r + 1.0f, d)) * (0.05f + 0.12f * SmoothStep(r * 0.3f, r, d));
        // Alpha is 0.05 out to 36 px from the centre and climbs to about 0.17 near the rim.
        cv.Blend(x, y, Hex(0xcfe8ff, fill), 1.0f);
        float ring = 1.0f - SmoothStep(1.2f, 2.4f, std::fabs(d - r));
        float halo = 1.0f - SmoothStep(0.0f, 7.0f, std::fabs(d - r));
        // The wide faint halo goes down before the thin ring, so the ring stays crisp on top.
        cv.Blend(x, y, Hex(0xe6f4ff, 0.25f), halo);
        cv.Blend(x, y, Hex(0xffffff, 0.7f), ring);
    });
    return cv.ToImage();
}

engine::Image MakeOutlineDisc() {
    constexpr int kSize = 96;
    Canvas cv(kSize, kSize);
    const Vec2 c{kSize * 0.5f, kSize * 0.5f};
    const float r = kSize * 0.5f - 2.0f;
    ForEachPixel(cv, Box::All(), [&](int x, int y, Vec2 p) {
        // With r = 46 the edge fades between 45 and 47 px, just inside the 48 px half width, so
        // the disc is not clipped flat at the sides.
        cv.Blend(x, y, Hex(0xffffff), 1.0f - SmoothStep(r - 1.0f, r + 1.0f, Length(p - c)));
    });
    return cv.ToImage();
}

// The border appears twice, once per palette, under different names. No sliceBorder is given, so
// it stays 0 and the sprites are drawn whole.
std::vector<NamedImage> MakeFieldSprites() {
    std::vector<NamedImage> out;
    out.push_back({"field/border", MakeBorderStrip()});
    out.push_back({"field/border_safe", MakeBorderStrip(true)});
    out.push_back({"field/outline_disc", MakeOutlineDisc()});
    out.push_back({"field/crown", MakeCrown()});
    out.push_back({"field/boost_glow", MakeBoostGlow()});
    out.push_back({"field/magnet_circle", MakeMagnetCircle()});
    out.push_back({"field/boost_trail", MakeBoostTrail()});
    return out;
}

}  // namespace Zendrik::art
