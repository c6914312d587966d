/*
 * Turns a picture on a local rectangle into screen vertices. For quads, SliceRects cuts the
 * rectangle into parts, ClipTexturedRect can trim a part, and EmitRect sends its four corners to a
 * sink. Pie slices go from RadialOutline through EmitRadial into a draw list as a fan, since a
 * sink takes only quads. Both paths end in MakeVertex, so slicing and clipping work in local units
 * and unflipped fractions, with the transform and flips applied last.
 */
#include "engine/render/sprite_mesh.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Vertex MakeVertex(const SpriteMeshInput& in, Vec2 local, Vec2 frac) {
    const Vec2 s = in.toScreen.Apply(local);
    const Vec2 uv = in.region->Uv(in.flipX ? 1 - frac.x : frac.x, in.flipY ? 1 - frac.y : frac.y);
    return {s.x, s.y, uv.x, uv.y, in.color};
}

TextureRef PageOf(const AtlasRegion& r) { return {TextureKind::AtlasPage, static_cast<std::uint32_t>(r.page)}; }

}  // namespace

std::vector<TexturedRect> SliceRects(const ui::Rect& rect, const SliceBorder& border, Vec2 picturePixels,
                                     float unitsPerPixel) {
    float l = static_cast<float>(border.left) * unitsPerPixel, r = static_cast<float>(border.right) * unitsPerPixel;
    float b = static_cast<float>(border.bottom) * unitsPerPixel, t = static_cast<float>(border.top) * unitsPerPixel;
    const float w = std::fabs(rect.width()), h = std::fabs(rect.height());
    // Both borders shrink by one factor, keeping their ratio: 30 and 10 units in a width of 20
    // become 15 and 5. The middle column then has no width and is skipped below.
    if (l + r > w && l + r > 0) {
        const float k = w / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > h && b + t > 0) {
        const float k = h / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[4] = {rect.min.x, rect.min.x + l, rect.max.x - r, rect.max.x};
    const float ys[4] = {rect.min.y, rect.min.y + b, rect.max.y - t, rect.max.y};
    // Fractions come from the unshrunk border, so a squeezed border still shows all its pixels. An
    // 8 pixel left border of a 32 pixel picture ends at 0.25. Both picture sides must be non-zero.
    const float fx[4] = {0, static_cast<float>(border.left) / picturePixels.x,
                         1 - static_cast<float>(border.right) / picturePixels.x, 1};
    const float fy[4] = {0, static_cast<float>(border.bottom) / picturePixels.y,
                         1 - static_cast<float>(border.top) / picturePixels.y, 1};
    std::vector<TexturedRect> parts;
    parts.reserve(9);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;  // a side without border
            parts.push_back({{{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}}, {fx[i], fy[j]}, {fx[i + 1], fy[j + 1]}});
        }
    return parts;
}

bool ClipTexturedRect(TexturedRect& r, const ui::Rect& clip) {
    const ui::Rect& a = r.rect;
    const ui::Rect c{{std::max(a.min.x, clip.min.x), std::max(a.min.y, clip.min.y)},
                     {std::min(a.max.x, clip.max.x), std::min(a.max.y, clip.max.y)}};
    // Merely touching counts as nothing left, and `r` stays as it was. This also keeps zero-sized
    // rectangles away from the divisions below.
    if (c.max.x <= c.min.x || c.max.y <= c.min.y) return false;
    auto lerp = [](float f0, float f1, float t) { return f0 + (f1 - f0) * t; };
    const float tx0 = (c.min.x - a.min.x) / a.width(), tx1 = (c.max.x - a.min.x) / a.width();
    const float ty0 = (c.min.y - a.min.y) / a.height(), ty1 = (c.max.y - a.min.y) / a.height();
    // Copies, because `fracMin` is overwritten before `fracMax` is worked out. A part 10 wide
    // showing 0 to 1, clipped to its first 4 units, ends with 0 to 0.4.
    const Vec2 f0 = r.fracMin, f1 = r.fracMax;
    r.fracMin = {lerp(f0.x, f1.x, tx0), lerp(f0.y, f1.y, ty0)};
    r.fracMax = {lerp(f0.x, f1.x, tx1), lerp(f0.y, f1.y, ty1)};
    // `a` refers to this same rectangle, so it may change only after the fractions have been
    // computed.
    r.rect = c;
    return true;
}

// Corners run around the edge from the minimum corner, as AddQuad requires; a crossed order would
// fold the quad. `in.region` must be set.
void EmitRect(QuadSink& sink, const SpriteMeshInput& in, const TexturedRect& p) {
    const Vertex v[4] = {
        MakeVertex(in, p.rect.min, p.fracMin),
        MakeVertex(in, {p.rect.max.x, p.rect.min.y}, {p.fracMax.x, p.fracMin.y}),
        MakeVertex(in, p.rect.max, p.fracMax),
        MakeVertex(in, {p.rect.min.x, p.rect.max.y}, {p.fracMin.x, p.fracMax.y}),
    };
    sink.AddQuad(PageOf(*in.region), v);
}

void EmitRects(QuadSink& sink, const SpriteMeshInput& in, const std::vector<TexturedRect>& parts) {
    for (const TexturedRect& p : parts) EmitRect(sink, in, p);
}

// Empty for a sweep near zero or a rectangle without area; otherwise at least three points. Sweeps
// beyond a full turn are cut to 360 degrees.
std::vector<Vec2> RadialOutline(const ui::Rect& rect, float startDegrees, float sweepDegrees) {
    std::vector<Vec2> pts;
    const float sweep = std::clamp(sweepDegrees, -360.0f, 360.0f);
    if (std::fabs(sweep) < 1e-3f || rect.width() <= 0 || rect.height() <= 0) return pts;
    const Vec2 c = rect.center();
    const Vec2 half = rect.size() * 0.5f;
    // Angles are measured on the rectangle squashed to a square, so a quarter fill always ends
    // on an edge's middle and an eighth on a corner, whatever the rectangle's shape.
    auto boundary = [&](float deg) {
        const float a = deg * kDeg2Rad;
        const Vec2 d{std::cos(a), std::sin(a)};
        // Stretches the direction until its longer component is 1, which puts it on the square's
        // edge: at 45 degrees both components grow from 0.707 to 1, the corner.
        const float k = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));
        return Vec2{c.x + d.x * k * half.x, c.y + d.y * k * half.y};
    };
    pts.push_back(c);
    pts.push_back(boundary(startDegrees));
    // Corners inside the sweep keep each fan triangle along one edge, so the slice is exact.
    std::vector<float> steps;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        float rel = sweep > 0 ? corner - startDegrees : startDegrees - corner;
        // Brings the distance from the start, measured along the sweep, into 0 to 360. From 90
        // sweeping -90, corner 45 lies at 45 and is kept, while 135 lies at 315 and is left out.
        rel = std::fmod(std::fmod(rel, 360.0f) + 360.0f, 360.0f);
        // The margins drop corners that coincide with the start or end point, which are added
        // separately.
        if (rel > 1e-3f && rel < std::fabs(sweep) - 1e-3f) steps.push_back(rel);
    }
    std::sort(steps.begin(), steps.end());
    for (float rel : steps) pts.push_back(boundary(startDegrees + (sweep > 0 ? rel : -rel)));
    pts.push_back(boundary(startDegrees + sweep));
    return pts;
}

void EmitRadial(DrawList& list, const SpriteMeshInput& in, float startDegrees, float sweepDegrees) {
    const std::vector<Vec2> pts = RadialOutline(in.rect, startDegrees, sweepDegrees);
    // An empty outline draws nothing, and stopping here also avoids dividing by a zero width or
    // height below.
    if (pts.size() < 3) return;
    std::vector<Vertex> fan;
    fan.reserve(pts.size());
    for (Vec2 p : pts) {
        const Vec2 frac{(p.x - in.rect.min.x) / in.rect.width(), (p.y - in.rect.min.y) / in.rect.height()};
        fan.push_back(MakeVertex(in, p, frac));
    }
    list.AddFan(PageOf(*in.region), fan);
}

}  // namespace engine
