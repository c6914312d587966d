/*
 * Builds the snake sprites from a table of recipes, each pairing a surface pattern with a ball
 * look. The pattern factories return functions of (u, v) that PaintBall receives together with the
 * look; most of them blend colours using masks from Edge, which rises from 0 to 1 around a
 * threshold, so 1 - Edge marks what lies below it. MakeSnakeSkin paints the ball, takes the body
 * image, then adds the eyes for the head image. The position of a recipe in the table is its skin
 * id.
 */
#include "content/art/snake_skins.hpp"

#include <cmath>

#include "content/art/ball.hpp"
#include "content/art/noise.hpp"
#include "content/art/paint.hpp"

namespace Zendrik::art {
namespace {

constexpr float kTau = 6.2831853f;
constexpr float kCentre = kSnakeSpriteSize * 0.5f;
// Leaves 9% of the sprite's width free on each side of the disc.
constexpr float kRadius = kSnakeSpriteSize * 0.41f;

// Pattern edges are blurred by a fixed width in pattern units so they stay smooth
// at the sprite's size.
float Edge(float x, float at, float width = 0.06f) { return SmoothStep(at - width, at + width, x); }

struct SkinRecipe {
    const char* name;
    SurfaceFn surface;
    BallLook look;
};

// Like the other factories with colour parameters, this captures them by value: the returned
// function outlives the call, so references would dangle.
SurfaceFn Gradient(Color centre, Color edge) {
    return [=](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        return Surface{Mix(centre, edge, r)};
    };
}

SurfaceFn Stripes(Color base, Color stripe) {
    return [=](float u, float v) {
        // The inner sine bends the stripes along v. Since the threshold below is 0.45 rather than
        // 0, stripes take up only about 35% of each wave.
        float s = std::sin(u * kTau * 1.3f + std::sin(v * 2.6f) * 0.9f);
        float k = Edge(s, 0.45f, 0.12f);
        return Surface{Mix(base, stripe, k)};
    };
}

SurfaceFn Spots(Color base, Color ring, Color core) {
    return [=](float u, float v) {
        // Period 0 turns off wrapping, as a ball has no seam to match.
        CellDistance cd = Cells(u * 2.2f + 5.0f, v * 2.2f + 5.0f, 0, 17u);
        // The cell's own hash varies the spot radius from 0.22 to 0.34; the core takes 55% of it,
        // so it scales along.
        float size = 0.22f + 0.12f * cd.id;
        float outer = 1.0f - Edge(cd.nearest, size, 0.04f);
        float inner = 1.0f - Edge(cd.nearest, size * 0.55f, 0.04f);
        Color c = Mix(base, ring, outer);
        return Surface{Mix(c, core, inner)};
    };
}

SurfaceFn Rings(Color a, Color b, Color line) {
    return [=](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        float band = std::fmod(r * 3.0f, 1.0f);
        Color c = Mix(a, b, Edge(std::sin(r * kTau * 1.5f), 0.0f, 0.15f));
        // Lines fall where the fraction is 0.5, at r = 1/6, 1/2 and 5/6. The colours swap at r =
        // 1/3 and 2/3, so a line runs along the middle of each band.
        float l = 1.0f - Edge(std::fabs(band - 0.5f), 0.07f, 0.04f);
        return Surface{Mix(c, line, l * 0.85f)};
    };
}

SurfaceFn Neon(Color dark, Color bright) {
    return [=](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        float rim = Edge(r, 0.72f, 0.1f);
        float core = 1.0f - Edge(r, 0.3f, 0.12f);
        // Taking the larger mask instead of the sum keeps the weight within 1. The same value
        // drives the colour mix and Surface's second member.
        float glow = std::max(rim, core * 0.9f);
        return Surface{Mix(dark, bright, glow), glow};
    };
}

SurfaceFn TwoTone(Color top, Color bottom, Color seam) {
    return [=](float u, float v) {
        // Zero on the wavy seam. Both the colour change and the seam line are measured from it, so
        // they stay aligned.
        float wave = v + std::sin(u * 4.0f) * 0.06f;
        Color c = Mix(top, bottom, Edge(wave, 0.0f, 0.05f));
        float line = 1.0f - Edge(std::fabs(wave), 0.05f, 0.03f);
        return Surface{Mix(c, seam, line * 0.8f)};
    };
}

SurfaceFn Checker(Color a, Color b) {
    return [=](float u, float v) {
        float su = std::sin(u * kTau * 1.25f), sv = std::sin(v * kTau * 1.25f);
        // The product is positive where both sines share a sign, which gives alternating fields
        // 0.4 units wide.
        float k = Edge(su * sv, 0.0f, 0.05f);
        return Surface{Mix(a, b, k)};
    };
}

SurfaceFn Scales(Color light, Color dark) {
    return [=](float u, float v) {
        // Rows of overlapping half-discs, each row shifted by half a scale.
        float sy = (v + 1.0f) * 3.0f;
        float row = Floor(sy);
        // Only even rows compare equal to 0, and a negative odd row yields -1, so the half shift
        // also alternates correctly above v = -1.
        float sx = (u + 1.0f) * 3.0f + (static_cast<int>(row) % 2 == 0 ? 0.0f : 0.5f);
        float fx = sx - Floor(sx) - 0.5f;
        float fy = sy - row;
        // Measured from the middle of the row's top edge, so each scale is a half-disc hanging
        // downwards.
        float d = std::sqrt(fx * fx + fy * fy * 0.8f);
        float inner = 1.0f - Edge(d, 0.55f, 0.08f);
        Color c = Mix(dark, light, inner * (1.0f - fy * 0.6f));
        return Surface{c};
    };
}

SurfaceFn Candy(Color a, Color b) {
    return [=](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        float ang = std::atan2(v, u);
        // The angle's factor must be a whole number: atan2 jumps by a full turn at the left, and 3
        // full turns leave the sine unchanged. It also sets the number of arms, while r * 5 twists
        // them.
        float s = std::sin(ang * 3.0f + r * 5.0f);
        return Surface{Mix(a, b, Edge(s, 0.0f, 0.12f))};
    };
}

SurfaceFn Lava(Color crust, Color hot, Color core) {
    return [=](float u, float v) {
        CellDistance cd = Cells(u * 2.4f + 3.0f, v * 2.4f + 3.0f, 0, 29u);
        // The two distances are equal on the border between cells, so a small difference marks a
        // crack: full up to 0.04, gone from 0.2.
        float crack = 1.0f - Edge(cd.second - cd.nearest, 0.12f, 0.08f);
        float n = ValueNoise(u * 5.0f + 9.0f, v * 5.0f, 0, 31u);
        Color c = Mix(crust, Shade(crust, 1.6f), n * 0.6f);
        // Squaring keeps the core colour to the middle of a crack; at half strength it gets only a
        // quarter.
        Color glow = Mix(hot, core, crack * crack);
        return Surface{Mix(c, glow, crack), crack * 0.95f};
    };
}

SurfaceFn Ice(Color deep, Color pale) {
    return [=](float u, float v) {
        CellDistance cd = Cells(u * 2.0f + 1.0f, v * 2.0f + 7.0f, 0, 41u);
        // The id is constant within a cell, which gives each facet one flat tone between 0.35 and
        // 1.
        float facet = 0.35f + 0.65f * cd.id;
        float crackLine = 1.0f - Edge(cd.second - cd.nearest, 0.06f, 0.04f);
        Color c = Mix(deep, pale, facet);
        return Surface{Mix(c, Color::White(), crackLine * 0.7f), crackLine * 0.3f};
    };
}

SurfaceFn Rainbow() {
    return [](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        // The angle contributes -0.5 to 0.5, so the ends meet at the left only if Hsv treats hues
        // a whole turn apart as equal; negative hues do occur.
        float hue = std::atan2(v, u) / kTau + r * 0.25f;
        return Surface{Hsv(hue, 0.72f - r * 0.15f, 1.0f)};
    };
}

SurfaceFn Galaxy(Color deep, Color nebula) {
    return [=](float u, float v) {
        float n = Fbm(u * 2.5f + 4.0f, v * 2.5f + 4.0f, 0, 53u, 3);
        Color c = Mix(deep, nebula, SmoothStep(0.35f, 0.8f, n));
        float sx = (u + 1.0f) * 9.0f, sy = (v + 1.0f) * 9.0f;
        int ix = static_cast<int>(Floor(sx)), iy = static_cast<int>(Floor(sy));
        float h = Hash01(ix, iy, 59u);
        float star = 0.0f;
        if (h > 0.82f) {
            float dx = sx - ix - 0.5f, dy = sy - iy - 0.5f;
            // The radius grows with the hash from 0.12 to 0.21. With the blur it stays under 0.27,
            // within the half cell of 0.5, so no neighbouring cells need checking.
            star = 1.0f - Edge(std::sqrt(dx * dx + dy * dy), 0.12f + 0.1f * (h - 0.82f) * 5.0f, 0.06f);
        }
        return Surface{Mix(c, Color::White(), star), star};
    };
}

SurfaceFn Metal(Color base, Color sheen) {
    return [=](float u, float v) {
        float bands = 0.5f + 0.5f * std::sin(v * 5.5f + u * 1.5f);
        // Squaring narrows the bright bands: a mid value of 0.5 becomes 0.25.
        return Surface{Mix(base, sheen, bands * bands)};
    };
}

BallLook Glossy(float gloss = 0.5f, int shininess = 24) {
    BallLook l;
    l.gloss = gloss;
    l.shininess = shininess;
    return l;
}

// Sets the halo and a weaker gloss, leaving shininess at BallLook's default.
BallLook Glowing(Color halo, float radius) {
    BallLook l;
    l.gloss = 0.35f;
    l.halo = halo;
    l.haloRadius = radius;
    l.rimDarken = 0.1f;
    return l;
}

// Inserting or reordering rows changes the ids of the skins after them; append new ones. The list
// is rebuilt on each call.
std::vector<SkinRecipe> Recipes() {
    return {
        {"classic", Gradient(Hex(0x9dff5a), Hex(0x2f9e2a)), Glossy()},
        {"tiger", Stripes(Hex(0xff9a1f), Hex(0x2a1408)), Glossy(0.45f)},
        {"leopard", Spots(Hex(0xf2c94c), Hex(0x5a3210), Hex(0xb8782a)), Glossy(0.4f)},
        {"coral", Rings(Hex(0xff4b5c), Hex(0xfff1d6), Hex(0x1d1020)), Glossy()},
        {"neon", Neon(Hex(0x0b1a3a), Hex(0x3ff6ff)), Glowing(Hex(0x3ff6ff, 0.55f), 9.0f)},
        {"twotone", TwoTone(Hex(0xb06bff), Hex(0xff7ac8), Hex(0xfff3ff)), Glossy()},
        {"checker", Checker(Hex(0x2f6bff), Hex(0xeaf2ff)), Glossy()},
        {"scales", Scales(Hex(0x4be3b0), Hex(0x0f5e5a)), Glossy(0.55f, 32)},
        {"candy", Candy(Hex(0xff3b5c), Hex(0xfff7f0)), Glossy(0.7f, 32)},
        {"lava", Lava(Hex(0x3a201a), Hex(0xff5a14), Hex(0xffe27a)), Glowing(Hex(0xff6a1a, 0.4f), 7.0f)},
        {"ice", Ice(Hex(0x5bbcff), Hex(0xe8fbff)), Glossy(0.8f, 40)},
        {"rainbow", Rainbow(), Glossy()},
        {"galaxy", Galaxy(Hex(0x1c0f45), Hex(0x8a4cff)), Glowing(Hex(0x9a6bff, 0.35f), 7.0f)},
        {"gold", Metal(Hex(0xc98a12), Hex(0xfff0a0)), Glossy(0.9f, 40)},
    };
}

// Draws two eyes mirrored across the horizontal axis and moved towards +x, the snake's front.
// Shadow, white, pupil and glint must keep this order, as each covers part of the one before.
void PaintEyes(Canvas& cv) {
    const Vec2 c{kCentre, kCentre};
    const float r = kRadius;
    const Color ink = Hex(0x0d0f16);
    for (float side : {-1.0f, 1.0f}) {
        Vec2 eye{c.x + r * 0.32f, c.y + side * r * 0.38f};
        float er = r * 0.29f;
        // The shadow reaches 1.5 + 2.5 = 4 px beyond the eye, so a margin of 6 does not clip it.
        Shadow(cv, Box::Around(eye, er + 6), [&](Vec2 p) { return SdCircle(p, eye, er); }, {0, 1.5f}, 2.5f,
               Hex(0x000000, 0.45f));
        FillShaded(cv, Box::Around(eye, er + 2), [&](Vec2 p) { return SdCircle(p, eye, er); },
                   [&](Vec2 p, float d) {
                       float t = std::clamp((p.y - eye.y) / er * 0.5f + 0.5f, 0.0f, 1.0f);
                       Color white = Mix(Hex(0xffffff), Hex(0xd6dbe8), t);
                       return Mix(white, ink, SmoothStep(-2.5f, -0.5f, d));
                   });
        // Pupils sit toward the front of the eye: the snake looks where it goes.
        Vec2 pupil{eye.x + er * 0.32f, eye.y + side * er * 0.05f};
        float pr = er * 0.55f;
        Fill(cv, Box::Around(pupil, pr + 2), [&](Vec2 p) { return SdCircle(p, pupil, pr); }, ink);
        // The offset ignores side, so both eyes catch the light from the same direction.
        Vec2 glint{pupil.x - pr * 0.3f, pupil.y - pr * 0.35f};
        Fill(cv, Box::Around(glint, 5), [&](Vec2 p) { return SdCircle(p, glint, pr * 0.32f); },
             Hex(0xffffff, 0.95f));
    }
}


}  // namespace

int SnakeSkinCount() { return static_cast<int>(Recipes().size()); }

SnakeSkinArt MakeSnakeSkin(int skinId) {
    const std::vector<SkinRecipe> recipes = Recipes();
    // at() throws std::out_of_range for an unknown id; a negative one becomes a huge index and
    // throws too.
    const SkinRecipe& recipe = recipes.at(static_cast<std::size_t>(skinId));
    // The head is the body disc with eyes on top, so both always match.
    Canvas cv(kSnakeSpriteSize, kSnakeSpriteSize);
    PaintBall(cv, {kCentre, kCentre}, kRadius, recipe.surface, recipe.look);
    // Has to be taken before PaintEyes, or the body segments would have eyes as well.
    engine::Image body = cv.ToImage();
    PaintEyes(cv);
    return {recipe.name, cv.ToImage(), std::move(body)};
}

// Skins are added in id order, so the index in the result equals the skin id.
std::vector<SnakeSkinArt> MakeSnakeSkins() {
    std::vector<SnakeSkinArt> skins;
    for (int id = 0; id < SnakeSkinCount(); ++id) skins.push_back(MakeSnakeSkin(id));
    return skins;
}

}  // namespace Zendrik::art
