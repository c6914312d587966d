#pragma once
// Turns a sprite placed on a rectangle of some local frame into screen quads: whole, 9-sliced,
// clipped to a fill, or as a radial fan. The local frame maps to screen pixels through an affine
// map, so world sprites and widgets share the code.
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/render/quad_sink.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture_atlas.hpp"
#include "engine/ui/affine2.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

/// A rectangle of the local frame and the part of the picture it shows, as fractions of the
/// picture with (0, 0) at its bottom-left.
struct TexturedRect {
    ui::Rect rect;
    Vec2 fracMin{0, 0}, fracMax{1, 1};
};

struct SpriteMeshInput {
    const AtlasRegion* region = nullptr;  // where the picture is; the white area for a flat colour
    ui::Rect rect;                       // in the local frame
    ui::Affine2 toScreen;
    std::uint32_t color = 0;             // premultiplied
    bool flipX = false, flipY = false;
};

/// The 9 parts of a sliced sprite over `rect`. Borders are `border` pixels × `unitsPerPixel`
/// local units, shrunk together when the rectangle is smaller than two borders.
std::vector<TexturedRect> SliceRects(const ui::Rect& rect, const SliceBorder& border, Vec2 picturePixels,
                                     float unitsPerPixel);
/// Cuts `r` down to `clip`, keeping the picture where it was; false when nothing is left.
bool ClipTexturedRect(TexturedRect& r, const ui::Rect& clip);

/// One quad for each part.
void EmitRects(QuadSink& sink, const SpriteMeshInput& in, const std::vector<TexturedRect>& parts);
void EmitRect(QuadSink& sink, const SpriteMeshInput& in, const TexturedRect& part);
/// The pie slice of `in.rect` from `startDegrees` sweeping `sweepDegrees` (negative: clockwise)
/// as a triangle fan about the centre; the picture is mapped over the whole rectangle. Angles
/// are those of the rectangle scaled to a square (45° is always a corner).
void EmitRadial(DrawList& list, const SpriteMeshInput& in, float startDegrees, float sweepDegrees);
/// Points of the pie slice's outline: the centre, then the boundary from start to end.
std::vector<Vec2> RadialOutline(const ui::Rect& rect, float startDegrees, float sweepDegrees);

}  // namespace engine
