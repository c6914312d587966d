/*
 * Paints the interface sprites in code. A painter makes its own canvas, lays shapes on it from
 * back to front and returns the pixels under a sprite name, with a slice border for those that
 * stretch. Shapes are functions giving the distance in pixels from a point to an edge, negative
 * inside, so std::min joins two shapes and colours can depend on the depth d. Coordinates are
 * canvas pixels with y growing downward. UiPainters lists the painters and MakeUiSprites runs that
 * list through PaintAll. Painters share only constants, so none relies on another having run.
 */
#include "content/art/ui_sprites.hpp"

#include <cmath>

#include "content/art/icon_style.hpp"

namespace Zendrik::art {
namespace {

const Color kInk = Hex(0x1a1f33);
// The small menu icons are white with a dark outline so they read on any tinted button.
const IconColours kWhiteIcon{Hex(0xffffff), Hex(0xdfe4ef), Hex(0x1a1f33), 3.0f, 0.0f};

// The box covers x 8 to 120 and y 8 to 116, a little above the canvas centre to leave room for the
// shadow that falls 4 px down. Its rounded corners end 8 + 24 = 32 px in, inside the slice border
// of 40, so stretching the panel leaves them undistorted. Keep the border above that sum if the
// radius or margin changes.
NamedImage Panel() {
    Canvas cv(128, 128);
    auto shape = [](Vec2 p) { return SdRoundBox(p, {64, 62}, {56, 54}, 24); };
    Shadow(cv, Box::All(), shape, {0, 4}, 6.0f, Hex(0x000000, 0.5f));
    FillShaded(cv, Box::All(), shape, [](Vec2 p, float d) {
        // The gradient runs over the box's own height: y = 8 gives 0, y = 62 gives 0.5 and y = 116
        // gives 1.
        Color c = Mix(Hex(0x25305a, 0.96f), Hex(0x161c38, 0.96f), (p.y - 8) / 108.0f);
        Color rim = Hex(0x5a6cb0);
        // The product of a rising and a falling step makes a band: full strength from 2.5 to 1 px
        // inside the edge, fading out on both sides. The dark edge is mixed in afterwards, so it
        // wins where the two overlap.
        c = Mix(c, rim, SmoothStep(-4.0f, -2.5f, d) * (1.0f - SmoothStep(-1.0f, 0.0f, d)));
        return Mix(c, Hex(0x0b0f22), SmoothStep(-1.5f, 0.0f, d));
    });
    return {"ui/panel", cv.ToImage(), 40};
}

NamedImage Button() {
    Canvas cv(128, 96);
    // The lip reaches down to y = 88 and the face only to y = 80, so 8 px of darker grey show
    // below as the button's thickness. At the top the face starts at 10 and the lip at 12, which
    // hides the lip there.
    auto lip = [](Vec2 p) { return SdRoundBox(p, {64, 50}, {58, 38}, 26); };
    auto face = [](Vec2 p) { return SdRoundBox(p, {64, 45}, {58, 35}, 26); };
    Shadow(cv, Box::All(), lip, {0, 3}, 4.0f, Hex(0x000000, 0.45f));
    Fill(cv, Box::All(), lip, Hex(0xa6acb8));
    FillShaded(cv, Box::All(), face, [](Vec2 p, float d) {
        float t = (p.y - 10) / 70.0f;
        Color c = Mix(Hex(0xffffff), Hex(0xd9dde6), t);
        // Glossy upper half, the classic arcade button look.
        c = Mix(c, Hex(0xffffff), (1.0f - SmoothStep(0.38f, 0.42f, t)) * 0.5f);
        return Mix(c, Hex(0xb8bfcc), SmoothStep(-2.0f, 0.0f, d));
    });
    return {"ui/button", cv.ToImage(), 36};
}

NamedImage ProgressBackground() {
    Canvas cv(64, 32);
    // The radius equals the half height, so the ends are full half circles. The left one ends at x
    // = 3 + 12 = 15, which is the slice border.
    auto shape = [](Vec2 p) { return SdRoundBox(p, {32, 16}, {29, 12}, 12); };
    FillShaded(cv, Box::All(), shape, [](Vec2 p, float d) {
        // Darker at the top: the track looks sunk into the panel.
        Color c = Mix(Hex(0x05070f, 0.85f), Hex(0x1a2038, 0.85f), (p.y - 4) / 24.0f);
        return Mix(c, Hex(0x3a4470), SmoothStep(-1.5f, 0.0f, d));
    });
    return {"ui/progress_bg", cv.ToImage(), 15};
}

NamedImage ProgressFill() {
    Canvas cv(64, 32);
    // Same canvas as the track but 2 px smaller on every side, so a rim of the track stays visible
    // when the two are laid over each other at the same size.
    auto shape = [](Vec2 p) { return SdRoundBox(p, {32, 16}, {27, 10}, 10); };
    FillShaded(cv, Box::All(), shape, [](Vec2 p, float d) {
        float t = (p.y - 6) / 20.0f;
        Color c = Mix(Hex(0xffffff), Hex(0xc9cfdb), t);
        c = Mix(c, Hex(0xffffff), (1.0f - SmoothStep(0.3f, 0.4f, t)) * 0.6f);
        return Mix(c, Hex(0xaab1c0), SmoothStep(-1.5f, 0.0f, d));
    });
    return {"ui/progress_fill", cv.ToImage(), 13};
}

// Both variants share one geometry and differ in colours, highlight strength and name. The
// highlight is drawn with Shadow, using white and no offset: a disc of radius 46 minus a larger
// one set 22 px lower, which leaves a sickle from y = 16 to y = 34 on the centre line.
NamedImage IconDisc(bool dark) {
    Canvas cv(128, 128);
    const Vec2 c{64, 62};
    auto shape = [&](Vec2 p) { return SdCircle(p, c, 54); };
    Shadow(cv, Box::All(), shape, {0, 4}, 5.0f, Hex(0x000000, 0.45f));
    FillShaded(cv, Box::All(), shape, [&](Vec2 p, float d) {
        float t = (p.y - 8) / 108.0f;
        Color c0 = dark ? Mix(Hex(0x2e3a6e), Hex(0x141a36), t) : Mix(Hex(0xffffff), Hex(0xd2d8e4), t);
        Color rim = dark ? Hex(0x6274c4) : Hex(0xaeb6c6);
        return Mix(c0, rim, SmoothStep(-3.0f, -0.5f, d));
    });
    // A soft crescent of light on the upper half.
    Shadow(cv, Box::All(), [&](Vec2 p) { return Intersect(SdCircle(p, c, 46), -SdCircle(p, c + Vec2{0, 22}, 50)); },
           {0, 0}, 2.0f, Hex(0xffffff, dark ? 0.12f : 0.5f));
    return {dark ? "ui/icon_bg_dark" : "ui/icon_bg", cv.ToImage()};
}

// Three layers, each covering the middle of the one before. The pair of numbers after the colours
// is the shape's top and bottom, such as 46 - 38 = 8 and 46 + 38 = 84 for the rim, and must follow
// any change of centre or radius. The inner disc takes its dark tone first and its light one
// second, the reverse of the rim, so it looks sunken.
NamedImage Coin() {
    Canvas cv(kUiIconSize, kUiIconSize);
    const Vec2 c{48, 46};
    auto rim = [&](Vec2 p) { return SdCircle(p, c, 38); };
    PaintIconShape(cv, rim, {Hex(0xffe37a), Hex(0xd08a0c), Hex(0x6b3f02), 2.5f, 0.3f}, 8, 84);
    PaintIconShape(cv, [&](Vec2 p) { return SdCircle(p, c, 29); }, {Hex(0xf6b21c), Hex(0xffe27a), Hex(0xa86a06), 2.0f, 0.0f},
                   17, 75, false);
    auto star = StarPolygon(c, 18, 8, 5);
    PaintIconShape(cv, [&](Vec2 p) { return SdPolygon(p, star) - 1.0f; },
                   {Hex(0xfff7c8), Hex(0xffd24a), Hex(0xa86a06), 1.5f, 0.0f}, 28, 64, false);
    return {"ui/coin", cv.ToImage()};
}

NamedImage XpStar() {
    Canvas cv(kUiIconSize, kUiIconSize);
    auto star = StarPolygon({48, 50}, 42, 19, 5);
    // Taking 3 off the distance moves the outline 3 px outward and rounds the star's points.
    auto shape = [&](Vec2 p) { return SdPolygon(p, star) - 3.0f; };
    Glow(cv, Box::All(), shape, 6.0f, Hex(0x7ad8ff, 0.3f));
    PaintIconShape(cv, shape, {Hex(0x9af0ff), Hex(0x2a6cff), Hex(0x0b1f5a), 3.0f, 0.45f}, 6, 86);
    return {"ui/xp_star", cv.ToImage()};
}

// The speaker body used by the sound icons.
float SdSpeaker(Vec2 p) {
    // The outline is symmetric about y = 48, the height on which SoundIcon centres its waves and
    // its cross.
    const std::vector<Vec2> cone = {{14, 36}, {30, 36}, {50, 18}, {50, 78}, {30, 60}, {14, 60}};
    return SdPolygon(p, cone) - 3.0f;
}

// The arms reach size pixels from c along both axes: size 10 around (72, 48) gives strokes between
// (62, 38) and (82, 58) and between (62, 58) and (82, 38).
float SdCross(Vec2 p, Vec2 c, float size, float width) {
    return std::min(SdCapsule(p, c - Vec2{size, size}, c + Vec2{size, size}, width),
                    SdCapsule(p, c + Vec2{-size, size}, c + Vec2{size, -size}, width));
}

NamedImage SoundIcon(bool on) {
    Canvas cv(kUiIconSize, kUiIconSize);
    const Vec2 c{42, 48};
    auto shape = [&](Vec2 p) {
        float d = SdSpeaker(p);
        if (on) {
            // Two sound waves: ring arcs opening away from the speaker.
            for (float r : {22.0f, 36.0f}) {
                // The second term is negative only where the height off the axis is under 0.9
                // times the distance to the right, a wedge of about 42 degrees either way, so the
                // rings' left side never crosses the speaker. On the axis the waves cover x 60 to
                // 68 and 74 to 82, clear of the cone, which ends at 53.
                float arc = Intersect(SdRing(p, c, r, 8.0f), std::fabs(p.y - c.y) - (p.x - c.x) * 0.9f);
                d = std::min(d, arc);
            }
        } else {
            d = std::min(d, SdCross(p, {72, 48}, 10, 6.0f));
        }
        return d;
    };
    PaintIconShape(cv, shape, kWhiteIcon, 16, 80);
    return {on ? "ui/sound_on" : "ui/sound_off", cv.ToImage()};
}

NamedImage MusicIcon(bool on) {
    Canvas cv(kUiIconSize, kUiIconSize);
    auto notes = [](Vec2 p) {
        // Two beamed eighth notes with tilted oval heads.
        auto head = [&](Vec2 c) {
            // Turns the point by about 20 degrees, then stretches one axis by 1.45, so the circle
            // test below gives an oval with radii 13 and about 9.
            Vec2 q = p - c;
            Vec2 r{q.x * 0.94f + q.y * 0.34f, (-q.x * 0.34f + q.y * 0.94f) * 1.45f};
            return Length(r) - 13.0f;
        };
        float heads = std::min(head({28, 72}), head({70, 64}));
        // Each stem ends at the height of its head's centre, 72 and 64, so the two merge. The beam
        // spans from the left stem's outer edge at x = 31 to the right one's at x = 83.
        float stems = std::min(SdRoundBox(p, {36.0f, 44}, {5.0f, 28}, 2.0f), SdRoundBox(p, {78.0f, 36}, {5.0f, 28}, 2.0f));
        const Vec2 beam[4] = {{31, 14}, {83, 6}, {83, 24}, {31, 32}};
        return std::min({heads, stems, SdPolygon(p, beam, 4) - 1.0f});
    };
    auto shape = [&](Vec2 p) {
        float d = notes(p);
        // For "off", the wide capsule has to be cut away before the narrow one is added; the other
        // way round the cut would remove the slash too. Radii 10 and 5 leave a 5 px gap on either
        // side.
        if (on) return d;
        // A slash with a clear gap around it, so "off" reads at a glance.
        d = Subtract(d, SdCapsule(p, {14, 86}, {84, 10}, 10.0f));
        return std::min(d, SdCapsule(p, {14, 86}, {84, 10}, 5.0f));
    };
    PaintIconShape(cv, shape, kWhiteIcon, 6, 86);
    return {on ? "ui/music_on" : "ui/music_off", cv.ToImage()};
}

NamedImage Trophy() {
    Canvas cv(kUiIconSize, kUiIconSize);
    auto shape = [](Vec2 p) {
        // A bowl (the lower half of a disc) under a flat rim, handles on both sides.
        float bowl = Intersect(SdCircle(p, {48, 16}, 30), 16.0f - p.y);
        float rim = SdRoundBox(p, {48, 16}, {32, 5}, 2.5f);
        // Keeps only the outer half of each ring, so no handle shows inside the bowl.
        float left = Intersect(SdRing(p, {22, 30}, 12, 6), p.x - 22.0f);
        float right = Intersect(SdRing(p, {74, 30}, 12, 6), 74.0f - p.x);
        float stem = SdRoundBox(p, {48, 56}, {6, 12}, 2);
        float base = std::min(SdRoundBox(p, {48, 72}, {17, 5}, 2.5f), SdRoundBox(p, {48, 82}, {24, 6}, 2.5f));
        // Only the bowl and stem are blended, giving a curved neck, while the other parts keep
        // crisp joints. Neighbouring parts overlap by a pixel or more (the stem ends at y = 68,
        // the base starts at 67), so the outline runs round the whole cup and not between its
        // pieces.
        return std::min({SmoothUnion(bowl, stem, 6.0f), rim, left, right, base});
    };
    PaintIconShape(cv, shape, {Hex(0xfff09a), Hex(0xd48a0a), Hex(0x6b3f02), 2.5f, 0.45f}, 14, 90);
    auto star = StarPolygon({48, 30}, 10, 4.5f, 5);
    Fill(cv, Box::All(), [&](Vec2 p) { return SdPolygon(p, star); }, Hex(0xfff8d8, 0.9f));
    return {"ui/trophy", cv.ToImage()};
}

NamedImage Skull() {
    Canvas cv(kUiIconSize, kUiIconSize);
    auto holes = [](Vec2 p) {
        float eyes = std::min(SdCircle(p, {34, 42}, 9.5f), SdCircle(p, {62, 42}, 9.5f));
        const Vec2 nose[3] = {{48, 52}, {43, 61}, {53, 61}};
        return std::min(eyes, SdPolygon(p, nose, 3) - 0.5f);
    };
    auto shape = [&](Vec2 p) {
        float head = SmoothUnion(SdCircle(p, {48, 40}, 32), SdRoundBox(p, {48, 66}, {20, 14}, 6), 6.0f);
        // The slits run to about y = 84, past the jaw's lower edge at 80, so they open at the
        // bottom and separate the teeth.
        float teeth = std::min({SdRoundBox(p, {40, 78}, {1.2f, 6}, 1), SdRoundBox(p, {48, 78}, {1.2f, 6}, 1),
                                SdRoundBox(p, {56, 78}, {1.2f, 6}, 1)});
        // The holes are cut from the shape itself, not painted on, so whatever lies behind the
        // icon shows through them.
        return Subtract(Subtract(head, holes(p)), teeth);
    };
    PaintIconShape(cv, shape, {Hex(0xffffff), Hex(0xcfd3de), kInk, 3.0f, 0.3f}, 8, 86);
    return {"ui/skull", cv.ToImage()};
}

NamedImage Clock() {
    Canvas cv(kUiIconSize, kUiIconSize);
    const Vec2 c{48, 50};
    auto body = [&](Vec2 p) {
        float face = SdCircle(p, c, 36);
        float knob = SdRoundBox(p, {48, 10}, {8, 5}, 2);
        float ears = std::min(SdCapsule(p, {18, 20}, {24, 14}, 5), SdCapsule(p, {78, 20}, {72, 14}, 5));
        return std::min({face, knob, ears});
    };
    PaintIconShape(cv, body, {Hex(0xff8a5c), Hex(0xd02a3a), Hex(0x4a0a12), 3.0f, 0.4f}, 6, 86);
    PaintIconShape(cv, [&](Vec2 p) { return SdCircle(p, c, 27); }, {Hex(0xffffff), Hex(0xe1e5ee), kInk, 2.0f, 0.0f}, 23,
                   77, false);
    for (int i = 0; i < 12; ++i) {
        float a = 6.2831853f * i / 12.0f;
        // Angle 0 points up and angles grow clockwise, as on a dial: i = 3 gives (1, 0), a tick
        // from x = 70 inward to x = 65. Every third tick is the longer one.
        Vec2 dir{std::sin(a), -std::cos(a)};
        float len = (i % 3 == 0) ? 5.0f : 2.5f;
        Fill(cv, Box::Around(c, 28), [&](Vec2 p) { return SdCapsule(p, c + dir * 22.0f, c + dir * (22.0f - len), 1.3f); },
             kInk);
    }
    // The hands show four o'clock: the long one points straight up, and (11, 6) lies about 119
    // degrees clockwise from the top. The red cap comes last to cover their joint.
    Fill(cv, Box::Around(c, 28), [&](Vec2 p) { return SdCapsule(p, c, c + Vec2{0, -17}, 2.5f); }, kInk);
    Fill(cv, Box::Around(c, 28), [&](Vec2 p) { return SdCapsule(p, c, c + Vec2{11, 6}, 2.5f); }, kInk);
    Fill(cv, Box::Around(c, 5), [&](Vec2 p) { return SdCircle(p, c, 3.5f); }, Hex(0xd02a3a));
    return {"ui/clock", cv.ToImage()};
}

NamedImage JoystickRing() {
    Canvas cv(256, 256);
    const Vec2 c{128, 128};
    ForEachPixel(cv, Box::All(), [&](int x, int y, Vec2 p) {
        float d = Length(p - c);
        // The dark disc grows denser outward: its opacity, doubled in the next line, goes from
        // 0.12 at the centre to 0.32 at radius 112. It fades out by 114, beneath the middle of the
        // white ring, which hides its edge.
        float fill = (1.0f - SmoothStep(112.0f, 114.0f, d)) * (0.06f + 0.1f * SmoothStep(40.0f, 112.0f, d));
        cv.Blend(x, y, Hex(0x0a0e1c, fill * 2.0f), 1.0f);
        // Full strength within 3 px of radius 114 and gone at 4.5 px, so the ring ends at 118.5,
        // inside the canvas's half width of 128.
        float ring = 1.0f - SmoothStep(3.0f, 4.5f, std::fabs(d - 114.0f));
        cv.Blend(x, y, Hex(0xffffff, 0.55f), ring);
    });
    return {"ui/joystick_ring", cv.ToImage()};
}

NamedImage JoystickHandle() {
    Canvas cv(128, 128);
    const Vec2 c{64, 64};
    Shadow(cv, Box::All(), [&](Vec2 p) { return SdCircle(p, c, 50); }, {0, 4}, 6.0f, Hex(0x000000, 0.3f));
    FillShaded(cv, Box::All(), [&](Vec2 p) { return SdCircle(p, c, 50); }, [&](Vec2 p, float d) {
        // The knob stays translucent, from 0.7 opacity at the top to 0.55 at the bottom, and the
        // rim rises to 0.9 to keep its outline readable over the game.
        Color col = Mix(Hex(0xffffff, 0.7f), Hex(0xc8d0e0, 0.55f), (p.y - 14) / 100.0f);
        return Mix(col, Hex(0xffffff, 0.9f), SmoothStep(-4.0f, -1.0f, d));
    });
    Shadow(cv, Box::All(), [&](Vec2 p) { return Intersect(SdCircle(p, c, 42), -SdCircle(p, c + Vec2{0, 20}, 46)); },
           {0, 0}, 2.0f, Hex(0xffffff, 0.45f));
    return {"ui/joystick_handle", cv.ToImage()};
}

}  // namespace

// Painters take no arguments, so the functions with a bool are wrapped in lambdas, one for each
// variant. A new sprite needs an entry here and a name of its own, since sprites are looked up by
// name once registered.
std::vector<Painter> UiPainters() {
    return {
        Panel,
        Button,
        ProgressBackground,
        ProgressFill,
        [] { return IconDisc(false); },
        [] { return IconDisc(true); },
        Coin,
        XpStar,
        [] { return SoundIcon(true); },
        [] { return SoundIcon(false); },
        [] { return MusicIcon(true); },
        [] { return MusicIcon(false); },
        Trophy,
        Skull,
        Clock,
        JoystickRing,
        JoystickHandle,
    };
}

std::vector<NamedImage> MakeUiSprites() { return PaintAll(UiPainters()); }

}  // namespace Zendrik::art
