/*
 * Paints pellet icons in near-white tones and groups them into skins with the tints that will
 * colour them. Tinting multiplies, so pale greys become shades of the tint, while a strong colour
 * in an icon would distort it. Each painter starts with Halo on a fresh canvas, then adds the body
 * and the bright details, since later layers cover earlier ones. MakeFoodSkins calls the painters
 * and fixes the order of the skins.
 */
#include "content/art/food_skins.hpp"

#include <cmath>

#include "content/art/colour.hpp"
#include "content/art/paint.hpp"

namespace Zendrik::art {
namespace {

// Half the icon size, 32 px. Positions are offsets from it, while the radii in the painters are
// plain pixels and do not follow a change of kFoodIconSize.
constexpr float kMid = kFoodIconSize * 0.5f;
const Vec2 kCentre{kMid, kMid};

// Every pellet glows: a soft halo under the icon lets it read on the dark field.
void Halo(Canvas& cv, float coreRadius, float strength) {
    // Core radius and glow width add up to kMid, so the light has the whole way to the icon's
    // border to fade. A core of 10.4 leaves 21.6 px.
    Glow(cv, Box::All(), [&](Vec2 p) { return SdCircle(p, kCentre, coreRadius); }, kMid - coreRadius,
         Hex(0xffffff, strength));
}

// A soft white ellipse. The x offset is scaled by ry / rx before measuring against a circle of
// radius ry: with 4.5 and 3, a point 4.5 px to the side counts as 3 and lies on the edge. Shadow
// is used with no offset for its blurred border, and the box leaves 3 px for that blur.
void Highlight(Canvas& cv, Vec2 at, float rx, float ry, float alpha) {
    Shadow(cv, Box::Around(at, rx + 3, ry + 3),
           [&](Vec2 p) { return SdCircle({(p.x - at.x) / rx * ry + at.x, p.y}, at, ry); }, {0, 0}, 1.5f,
           Hex(0xffffff, alpha));
}

engine::Image Orb() {
    Canvas cv(kFoodIconSize, kFoodIconSize);
    const float r = 13.0f;
    Halo(cv, r * 0.8f, 0.55f);
    FillShaded(cv, Box::Around(kCentre, r + 2), [&](Vec2 p) { return SdCircle(p, kCentre, r); },
               [&](Vec2 p, float) {
                   // The gradient starts up and to the left of the centre, which makes the disc
                   // look like a lit ball. The far rim is 18 px away, so t ends near 0.87 of the
                   // 20.8 px span.
                   float t = Length(p - Vec2{kMid - 3, kMid - 4}) / (r * 1.6f);
                   return Mix(Hex(0xffffff), Hex(0xbfc4cc), t);
               });
    Highlight(cv, {kMid - 4, kMid - 5}, 4.5f, 3.0f, 0.9f);
    return cv.ToImage();
}

engine::Image RingOrb() {
    Canvas cv(kFoodIconSize, kFoodIconSize);
    const float r = 12.0f;
    Halo(cv, r, 0.45f);
    Stroke(cv, Box::Around(kCentre, r + 4), [&](Vec2 p) { return SdCircle(p, kCentre, r); }, 4.0f,
           Hex(0xf4f6fa));
    // The inner dot fades from top to bottom, t going from 0 at y = 26 to 1 at y = 38.
    FillShaded(cv, Box::Around(kCentre, 8), [&](Vec2 p) { return SdCircle(p, kCentre, 6.0f); },
               [&](Vec2 p, float) { return Mix(Hex(0xffffff), Hex(0xc8ccd4), (p.y - kMid + 6) / 12.0f); });
    return cv.ToImage();
}

engine::Image GlintOrb() {
    Canvas cv(kFoodIconSize, kFoodIconSize);
    Halo(cv, 8.0f, 0.6f);
    Fill(cv, Box::Around(kCentre, 11), [&](Vec2 p) { return SdCircle(p, kCentre, 9.0f); }, Hex(0xeef0f4));
    // Four long points with a narrow waist form a cross of light that reaches well past the 9 px
    // disc.
    auto spark = StarPolygon(kCentre, 22.0f, 3.0f, 4);
    Fill(cv, Box::All(), [&](Vec2 p) { return SdPolygon(p, spark); }, Hex(0xffffff, 0.95f));
    Highlight(cv, {kMid - 3, kMid - 3}, 3.0f, 2.0f, 0.9f);
    return cv.ToImage();
}

// Facets are shaded by how much they face the upper-left light.
float FacetLight(Vec2 a, Vec2 b) {
    // For a facet of a centred regular polygon, the direction from the centre to the edge's
    // midpoint is also the way the facet faces.
    Vec2 mid = (a + b) * 0.5f - kCentre;
    // The lower limit avoids dividing by zero if the midpoint falls on the centre.
    float len = std::max(Length(mid), 1e-3f);
    // The light direction (0.6, 0.8) has length 1, so facing stays within -1 to 1 and the
    // brightness within 0.44 to 1.0. A facet facing straight up gets 0.8, or about 0.94.
    float facing = (-mid.x * 0.6f - mid.y * 0.8f) / len;
    return 0.72f + 0.28f * facing;
}

engine::Image Gem(int corners, float rotation, float tableScale) {
    Canvas cv(kFoodIconSize, kFoodIconSize);
    const float r = 15.0f;
    Halo(cv, r * 0.7f, 0.45f);
    auto outer = RegularPolygon(kCentre, r, corners, rotation);
    // Same corner count and rotation as the outer polygon, so corner i of one lines up with corner
    // i of the other. The facets below depend on that pairing.
    auto table = RegularPolygon(kCentre, r * tableScale, corners, rotation);
    // A grey undercoat, so the soft edges where facets meet show gem colour and not the
    // background.
    Fill(cv, Box::All(), [&](Vec2 p) { return SdPolygon(p, outer); }, Hex(0xc4c9d2));
    for (int i = 0; i < corners; ++i) {
        int j = (i + 1) % corners;
        // Corners go out along the rim and back along the table. Any other order would make the
        // quad cross itself.
        Vec2 quad[4] = {outer[i], outer[j], table[j], table[i]};
        float k = FacetLight(outer[i], outer[j]);
        Fill(cv, Box::All(), [&](Vec2 p) { return SdPolygon(p, quad, 4); }, Color{k, k, k * 1.02f, 1.0f});
    }
    Fill(cv, Box::All(), [&](Vec2 p) { return SdPolygon(p, table); }, Hex(0xf6f8fb));
    Stroke(cv, Box::All(), [&](Vec2 p) { return SdPolygon(p, outer); }, 1.5f, Hex(0xffffff, 0.9f));
    Stroke(cv, Box::All(), [&](Vec2 p) { return SdPolygon(p, table); }, 1.0f, Hex(0xffffff, 0.7f));
    auto glint = StarPolygon({kMid - r * 0.35f, kMid - r * 0.35f}, 6.0f, 1.2f, 4);
    Fill(cv, Box::All(), [&](Vec2 p) { return SdPolygon(p, glint); }, Hex(0xffffff));
    return cv.ToImage();
}

engine::Image Star(int points, float inner, bool ring) {
    Canvas cv(kFoodIconSize, kFoodIconSize);
    const float r = 16.0f;
    Halo(cv, r * 0.55f, 0.5f);
    if (ring) {
        Stroke(cv, Box::All(), [&](Vec2 p) { return SdCircle(p, kCentre, r + 3.0f); }, 1.5f, Hex(0xffffff, 0.6f));
    }
    auto star = StarPolygon(kCentre, r, r * inner, points);
    // Growing the star by 1.5 px rounds its sharp tips.
    auto shape = [&](Vec2 p) { return SdPolygon(p, star) - 1.5f; };
    FillShaded(cv, Box::All(), shape, [&](Vec2 p, float d) {
        float t = (p.y - kMid + r) / (2 * r);
        Color c = Mix(Hex(0xffffff), Hex(0xc9ced8), t);
        // Brightens the last 2 px inside the edge by up to 60 percent, a light rim that survives
        // tinting.
        return Mix(c, Hex(0xffffff), SmoothStep(-2.0f, 0.0f, d) * 0.6f);
    });
    // A raised centre line on each point gives the star a bevel.
    for (int i = 0; i < points; ++i) {
        // Tips are the even entries of the star's corner list, with the inner corners between
        // them, hence the step of two.
        Vec2 tip = star[static_cast<std::size_t>(i) * 2];
        Fill(cv, Box::All(), [&](Vec2 p) { return SdCapsule(p, kCentre, kCentre + (tip - kCentre) * 0.7f, 0.8f); },
             Hex(0xffffff, 0.55f));
    }
    return cv.ToImage();
}

engine::Image Bubble(float r, bool twin) {
    Canvas cv(kFoodIconSize, kFoodIconSize);
    Halo(cv, r * 0.9f, 0.35f);
    auto bubble = [&](Vec2 c, float br) {
        FillShaded(cv, Box::Around(c, br + 2), [&](Vec2 p) { return SdCircle(p, c, br); }, [&](Vec2, float d) {
            // Clear in the middle, bright at the rim, like a soap film.
            float edge = SmoothStep(-br * 0.6f, 0.0f, d);
            // Alpha rises from 0.25 in the middle to 0.95 at the rim. For a radius of 13 the rise
            // begins 7.8 px inside the edge.
            return Hex(0xffffff, 0.25f + 0.7f * edge);
        });
        Highlight(cv, {c.x - br * 0.35f, c.y - br * 0.4f}, br * 0.32f, br * 0.2f, 0.95f);
    };
    bubble(kCentre, r);
    // The small bubble is drawn second and overlaps the large one at its lower right. With r = 11
    // its radius is 4.62 and its far side ends near x = 46, well within the icon.
    if (twin) bubble({kMid + r * 0.85f, kMid + r * 0.8f}, r * 0.42f);
    return cv.ToImage();
}

}  // namespace

// The position in this list is the skin's id, so a new skin belongs at the end; inserting one
// earlier would shift the ids after it. Icon and tint counts are independent of each other.
std::vector<FoodSkinArt> MakeFoodSkins() {
    std::vector<FoodSkinArt> skins;
    skins.push_back({"glow orbs",
                     {Orb(), RingOrb(), GlintOrb()},
                     {Hex(0xff4d6d), Hex(0xffb23f), Hex(0xfff35c), Hex(0x5cff8a), Hex(0x3fd4ff), Hex(0x7a6bff),
                      Hex(0xff6bf0)},
                     true});
    // The octagon's 0.3927 radians is half of its 45 degree corner step, which swaps the places of
    // corners and flat sides.
    skins.push_back({"gems",
                     {Gem(6, 0.0f, 0.5f), Gem(4, 0.0f, 0.45f), Gem(8, 0.3927f, 0.55f)},
                     {Hex(0x4dd8ff), Hex(0x5cff9d), Hex(0xff5c8a), Hex(0xc77dff), Hex(0xffd45c)},
                     true});
    // The final false makes tints follow the pellet index instead of a random draw, unlike the
    // other three skins.
    skins.push_back({"stars",
                     {Star(5, 0.48f, false), Star(4, 0.38f, false), Star(5, 0.48f, true)},
                     {Hex(0xffe25c), Hex(0xffb347), Hex(0xfff3b0)},
                     false});
    skins.push_back({"bubbles",
                     {Bubble(13.0f, false), Bubble(11.0f, true)},
                     {Hex(0x8ae9ff), Hex(0xb9a6ff), Hex(0xff9ee0), Hex(0x9effc4)},
                     true});
    return skins;
}

}  // namespace Zendrik::art
