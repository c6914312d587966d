/*
 * Draws a finished layout as textured quads, one for each visible glyph in each pass. The
 * on-screen font size picks a raster size from the atlas, and glyph measures are scaled from
 * raster pixels back to local units. Each quad is built in the local frame, moved to the screen by
 * toScreen, and sent to the sink with a premultiplied colour.
 */
#include "engine/render/text_mesh.hpp"

#include <cmath>

namespace engine {
namespace {

// The colour pointer refers into the caller's effects, so a pass must not outlive the EmitText
// call that built it.
struct Pass {
    Vec2 offset;       // local units
    const Color* color;  // null: each glyph's own colour
};

}  // namespace

void EmitText(QuadSink& sink, const GlyphAtlas& glyphs, const TextMeshInput& in) {
    const TextLayout& layout = *in.layout;
    if (layout.glyphs.empty() || !glyphs.built()) return;
    // Screen pixels per local unit along each axis of the frame.
    const float pxPerUnit = std::sqrt(std::fabs(in.toScreen.a * in.toScreen.d - in.toScreen.b * in.toScreen.c));
    // The scale is the geometric mean of both axes when they are perpendicular: stretches of 2 and
    // 8 give 4, so a font size of 20 counts as 80 pixels.
    const float screenSize = layout.fontSize * pxPerUnit;
    if (!(screenSize >= 1.0f)) return;  // too small to read, or a collapsed frame
    const int raster = GlyphAtlas::RasterFor(screenSize);
    const float unitsPerRasterPixel = layout.fontSize / GlyphAtlas::kRasterSizes[raster];
    // Glyphs drawn at their raster size on an unrotated frame land on whole pixels: crisp.
    const bool snap = in.toScreen.b == 0 && in.toScreen.c == 0 &&
                      std::fabs(screenSize - GlyphAtlas::kRasterSizes[raster]) < 0.5f;

    // Pass order is paint order, so the letters go in last to lie over their shadow and outline.
    std::vector<Pass> passes;
    const TextEffects& fx = in.effects;
    if (fx.shadow) passes.push_back({fx.shadowOffset, &fx.shadowColor});
    if (fx.outline && fx.outlineWidth > 0) {
        // A wide ring needs more copies to look round: a width of 2 at 1.5 pixels per unit is 3
        // pixels and takes 16.
        const int ring = fx.outlineWidth * pxPerUnit > 2.5f ? 16 : 8;
        for (int k = 0; k < ring; ++k) {
            const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(ring);
            passes.push_back({Vec2{std::cos(a), std::sin(a)} * fx.outlineWidth, &fx.outlineColor});
        }
    }
    passes.push_back({{0, 0}, nullptr});

    std::vector<Vec2> lineOrigins(layout.lineWidths.size());
    for (std::size_t i = 0; i < lineOrigins.size(); ++i)
        lineOrigins[i] = layout.LineOrigin(i, in.boxMin, in.boxMax, in.horizontal, in.vertical);

    // Each pass covers the whole text before the next begins, so one letter's outline cannot cover
    // its neighbour.
    for (const Pass& pass : passes) {
        for (const PlacedGlyph& pg : layout.glyphs) {
            const GlyphAtlas::Glyph* g = glyphs.Find(pg.bold, raster, pg.codepoint);
            if (!g || !g->region.valid()) continue;
            Color c = pass.color ? *pass.color : pg.color;
            // The effect fades with the letter it belongs to.
            c.a *= in.alpha * (pass.color ? pg.color.a : 1.0f);
            if (c.a <= 0) continue;
            const std::uint32_t packed = PackPremultiplied(c);
            const Vec2 pen = lineOrigins[static_cast<std::size_t>(pg.line)] + pg.pen + pass.offset;
            const float left = pen.x + static_cast<float>(g->xOffset) * unitsPerRasterPixel;
            // Local y points up, so a positive yOffset lowers the top edge.
            const float top = pen.y - static_cast<float>(g->yOffset) * unitsPerRasterPixel;
            const float w = static_cast<float>(g->width) * unitsPerRasterPixel;
            const float h = static_cast<float>(g->height) * unitsPerRasterPixel;
            Vec2 corners[4] = {{left, top - h}, {left + w, top - h}, {left + w, top}, {left, top}};
            for (Vec2& p : corners) p = in.toScreen.Apply(p);
            if (snap) {
                // All four corners move by the top-left corner's rounding error, which keeps the
                // quad's size: (10.3, 20.6) shifts by (-0.3, 0.4).
                const Vec2 shift{std::round(corners[3].x) - corners[3].x, std::round(corners[3].y) - corners[3].y};
                for (Vec2& p : corners) p += shift;
            }
            const AtlasRegion& r = g->region;
            const Vec2 uv[4] = {r.Uv(0, 0), r.Uv(1, 0), r.Uv(1, 1), r.Uv(0, 1)};
            Vertex v[4];
            for (int k = 0; k < 4; ++k) v[k] = {corners[k].x, corners[k].y, uv[k].x, uv[k].y, packed};
            sink.AddQuad({TextureKind::AtlasPage, static_cast<std::uint32_t>(r.page)}, v);
        }
    }
}

}  // namespace engine
