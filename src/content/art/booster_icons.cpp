/*
 * Draws four square icons from signed distance functions, which are negative inside a shape. Each
 * drawing function describes its silhouette as a function of a point, has PaintIconShape style it
 * and then returns the finished canvas as an image; some add a glow or details around that step.
 * Coordinates are fixed pixels with y growing downward, so they do not follow a change of
 * kBoosterIconSize. MakeBoosterIcons gathers the pictures under their catalogue names.
 */
#include "content/art/booster_icons.hpp"

#include <cmath>

#include "content/art/icon_style.hpp"

namespace Zendrik::art {
namespace {

constexpr int kSize = kBoosterIconSize;

// Distance to a round-capped polyline of the given stroke radius.
float SdPolyline(Vec2 p, const std::vector<Vec2>& pts, float radius) {
    // The smallest capsule distance is the union of the strokes. The start value means far away,
    // and is also the result for fewer than two points.
    float d = 1e9f;
    for (std::size_t i = 1; i < pts.size(); ++i) d = std::min(d, SdCapsule(p, pts[i - 1], pts[i], radius));
    return d;
}

engine::Image Binoculars() {
    Canvas cv(kSize, kSize);
    auto body = [](Vec2 p) {
        float lenses = std::min(SdCircle(p, {38, 78}, 28), SdCircle(p, {90, 78}, 28));
        float tubes = std::min(SdRoundBox(p, {38, 44}, {15, 22}, 8), SdRoundBox(p, {90, 44}, {15, 22}, 8));
        float bridge = SdRoundBox(p, {64, 52}, {16, 9}, 4);
        // The minimum merges the parts into one silhouette, so they are styled as a single piece
        // without seams.
        return std::min({lenses, tubes, bridge});
    };
    PaintIconShape(cv, body, {Hex(0x5a6bff), Hex(0x27207a), Hex(0x120d3a)}, 20, 108);
    for (float x : {38.0f, 90.0f}) {
        Vec2 c{x, 80};
        FillShaded(cv, Box::Around(c, 22), [&](Vec2 p) { return SdCircle(p, c, 18); }, [&](Vec2 p, float d) {
            // The blend runs from 0 at the top of the lens, y = 62, to 1 at its bottom, y = 98.
            Color glass = Mix(Hex(0x9ff6ff), Hex(0x1aa0d8), (p.y - c.y + 18) / 36.0f);
            return Mix(glass, Hex(0x0b3a5a), SmoothStep(-3.0f, -0.5f, d));
        });
        Fill(cv, Box::Around(c, 20), [&](Vec2 p) { return SdCapsule(p, c + Vec2{-9, -2}, c + Vec2{-2, -10}, 3.0f); },
             Hex(0xffffff, 0.85f));
    }
    return cv.ToImage();
}

engine::Image Magnet() {
    Canvas cv(kSize, kSize);
    const Vec2 c{64, 62};
    auto shape = [&](Vec2 p) {
        // The second term is negative below the centre, so only the lower half of the ring stays.
        // Its radius of 31 puts the ends at x = 33 and 95, where the legs stand.
        float arc = Intersect(SdRing(p, c, 31.0f, 26.0f), c.y - p.y);
        float legs = std::min(SdRoundBox(p, {33, 40}, {13, 24}, 2), SdRoundBox(p, {95, 40}, {13, 24}, 2));
        return std::min(arc, legs) - 1.0f;
    };
    PaintIconShape(cv, shape, {Hex(0xff6a6a), Hex(0xb3121f), Hex(0x4a060c)}, 16, 108);
    // Bare metal at the pole tips.
    for (float x : {33.0f, 95.0f}) {
        // The half width of 14 matches a leg's 13 plus the pixel added to the outline above, so
        // the metal covers the leg's full width. The range 15 to 37 is the centre 26 plus and
        // minus 11.
        PaintIconShape(cv, [&](Vec2 p) { return SdRoundBox(p, {x, 26}, {14, 11}, 2); },
                       {Hex(0xffffff), Hex(0x9aa3b5), Hex(0x3a4150), 2.5f, 0.5f}, 15, 37, false);
    }
    // Field lines above the poles.
    for (float x : {33.0f, 95.0f}) {
        Fill(cv, Box::All(), [&](Vec2 p) { return SdCapsule(p, {x - 6, 8}, {x - 2, 12}, 1.8f); }, Hex(0xfff27a));
        Fill(cv, Box::All(), [&](Vec2 p) { return SdCapsule(p, {x + 6, 8}, {x + 2, 12}, 1.8f); }, Hex(0xfff27a));
    }
    return cv.ToImage();
}

engine::Image DoubleGrowth() {
    Canvas cv(kSize, kSize);
    std::vector<Vec2> two;
    for (int i = 0; i <= 10; ++i) {
        // Eleven points sweep 225 degrees from (66, 50) through the top at (84, 32) to the lower
        // right. The two points added afterwards form the diagonal and the foot.
        float a = 3.14159f + 3.14159f * 1.25f * static_cast<float>(i) / 10.0f;  // from the left over the top
        two.push_back({84.0f + std::cos(a) * 18.0f, 50.0f + std::sin(a) * 18.0f});
    }
    two.push_back({66, 96});
    two.push_back({106, 96});
    auto shape = [&](Vec2 p) {
        float x = std::min(SdCapsule(p, {18, 58}, {48, 94}, 7), SdCapsule(p, {48, 58}, {18, 94}, 7));
        return std::min(x, SdPolyline(p, two, 8.5f));
    };
    PaintIconShape(cv, shape, {Hex(0xb6ff5c), Hex(0x1fa83a), Hex(0x0a3a12)}, 24, 104);
    return cv.ToImage();
}

engine::Image Lightning() {
    Canvas cv(kSize, kSize);
    const std::vector<Vec2> bolt = {{70, 8}, {100, 8}, {78, 50}, {102, 50}, {46, 122}, {58, 70}, {30, 70}};
    auto shape = [&](Vec2 p) { return SdPolygon(p, bolt) - 2.0f; };
    // Painted before the bolt so that the bolt covers the glow's inner part.
    Glow(cv, Box::All(), shape, 12.0f, Hex(0xffd23a, 0.35f));
    PaintIconShape(cv, shape, {Hex(0xfff6a0), Hex(0xffa412), Hex(0x6a3a00)}, 8, 122);
    return cv.ToImage();
}

}  // namespace

std::vector<NamedImage> MakeBoosterIcons() {
    std::vector<NamedImage> out;
    out.push_back({"booster/0_wider_view", Binoculars()});
    out.push_back({"booster/1_magnet", Magnet()});
    out.push_back({"booster/2_double_growth", DoubleGrowth()});
    out.push_back({"booster/3_extra_speed", Lightning()});
    return out;
}

}  // namespace Zendrik::art
