/*
 * Paints five small, mostly white sprites and lists the bursts that use them. Each painter fills
 * its own canvas from back to front and returns it as an image. The two public lists are tied
 * together only by strings: a texture name in MakeBurstTemplates has to match a name given in
 * MakeParticleTextures.
 */
#include "content/art/particles.hpp"

#include <cmath>

#include "content/art/colour.hpp"
#include "content/art/paint.hpp"

namespace Zendrik::art {
namespace {

engine::Image Spark() {
    Canvas cv(64, 32);
    // A streak along +x: particles are turned to their direction of flight.
    ForEachPixel(cv, Box::All(), [&](int x, int y, Vec2 p) {
        // An ellipse with half axes 30 and 5 around the canvas centre; d is 0 in the middle and 1
        // on its edge, leaving 2 px clear at both ends.
        float dx = (p.x - 32.0f) / 30.0f, dy = (p.y - 16.0f) / 5.0f;
        float d = dx * dx + dy * dy;
        if (d >= 1.0f) return;
        float core = std::exp(-d * 6.0f);
        cv.Blend(x, y, Hex(0xffffff, (1.0f - d) * 0.6f + core * 0.4f), 1.0f);
    });
    return cv.ToImage();
}

engine::Image RingTexture() {
    Canvas cv(64, 64);
    const Vec2 c{32, 32};
    // With no offset and a white colour, Shadow serves as a soft halo. It ends at 26 + 1 + 3 = 30
    // px from the centre, inside the 32 px half canvas.
    Shadow(cv, Box::All(), [&](Vec2 p) { return SdRing(p, c, 26.0f, 2.0f); }, {0, 0}, 3.0f, Hex(0xffffff, 0.45f));
    Fill(cv, Box::All(), [&](Vec2 p) { return SdRing(p, c, 26.0f, 3.0f); }, Hex(0xffffff));
    return cv.ToImage();
}

engine::Image StarTexture() {
    Canvas cv(64, 64);
    const Vec2 c{32, 32};
    Glow(cv, Box::All(), [&](Vec2 p) { return SdCircle(p, c, 3.0f); }, 22.0f, Hex(0xffffff, 0.5f));
    auto star = StarPolygon(c, 30.0f, 4.5f, 4);
    // 0.7854 is an eighth of a turn, which puts the small star's points between those of the large
    // one. It is filled first so the large star covers its middle.
    auto small = StarPolygon(c, 16.0f, 3.0f, 4, 0.7854f);
    Fill(cv, Box::All(), [&](Vec2 p) { return SdPolygon(p, small); }, Hex(0xffffff, 0.6f));
    Fill(cv, Box::All(), [&](Vec2 p) { return SdPolygon(p, star); }, Hex(0xffffff));
    return cv.ToImage();
}

engine::Image Confetti() {
    Canvas cv(32, 16);
    // The box spans y = 2 to 14, so (p.y - 2) / 12 runs from 0 at its top to 1 at its bottom.
    FillShaded(cv, Box::All(), [&](Vec2 p) { return SdRoundBox(p, {16, 8}, {14, 6}, 2.0f); },
               [&](Vec2 p, float) { return Mix(Hex(0xffffff), Hex(0xd0d4dc), (p.y - 2.0f) / 12.0f); });
    return cv.ToImage();
}

engine::Image SoftDot() {
    Canvas cv(32, 32);
    ForEachPixel(cv, Box::All(), [&](int x, int y, Vec2 p) {
        float r = Length(p - Vec2{16, 16}) / 16.0f;
        if (r >= 1.0f) return;
        // Squaring 1 - r * r makes the alpha reach zero with zero slope at r = 1, so no rim shows;
        // halfway out it is 0.5625.
        float k = 1.0f - r * r;
        cv.Blend(x, y, Hex(0xffffff, k * k), 1.0f);
    });
    return cv.ToImage();
}

}  // namespace

std::vector<NamedImage> MakeParticleTextures() {
    std::vector<NamedImage> out;
    out.push_back({"particle/spark", Spark()});
    out.push_back({"particle/ring", RingTexture()});
    out.push_back({"particle/star", StarTexture()});
    out.push_back({"particle/confetti", Confetti()});
    out.push_back({"particle/soft_dot", SoftDot()});
    return out;
}

std::vector<BurstTemplateArt> MakeBurstTemplates() {
    const Color gold = Hex(0xffe27a), white = Hex(0xffffff), red = Hex(0xff4a3a), cyan = Hex(0x6ff2ff);
    // Row order is the burst id and values follow the field order of BurstTemplateArt, so new rows
    // belong at the end, with kBurstTemplateCount raised to match. A ring needs no speed: "kill
    // ring" is one still sprite growing from 0.6 to 4 units.
    return {
        {"growth sparkles", "particle/star", 10, 0.6f, 1.5f, 3.5f, 0.5f, 0.1f, Hex(0xfffbe0), gold.WithAlpha(0), 360, 0},
        {"kill ring", "particle/ring", 1, 0.45f, 0.0f, 0.0f, 0.6f, 4.0f, Hex(0xfff2c0), Hex(0xff8a2a, 0), 360, 0},
        {"death explosion", "particle/soft_dot", 28, 0.9f, 2.0f, 7.0f, 0.9f, 0.2f, Hex(0xffd060), red.WithAlpha(0), 360, 0},
        {"eat puff", "particle/soft_dot", 5, 0.3f, 0.6f, 1.6f, 0.35f, 0.05f, white.WithAlpha(0.8f), white.WithAlpha(0), 360, 0},
        {"pickup ring", "particle/ring", 2, 0.5f, 0.0f, 0.4f, 0.5f, 3.0f, cyan, cyan.WithAlpha(0), 360, 0},
        {"growth stars", "particle/star", 6, 0.8f, 1.0f, 2.5f, 0.7f, 0.2f, gold, Hex(0xffa040, 0), 360, 0},
        {"kill sparks", "particle/spark", 16, 0.5f, 4.0f, 9.0f, 0.8f, 0.2f, Hex(0xfff0b0), Hex(0xff5a1a, 0), 360, 0},
        {"finish confetti", "particle/confetti", 60, 2.2f, 4.0f, 10.0f, 0.45f, 0.4f, white, white.WithAlpha(0), 120, 6.0f, true},
    };
}

}  // namespace Zendrik::art
