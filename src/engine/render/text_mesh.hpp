#pragma once
// Turns laid-out text into glyph quads inside a box of some local frame: shadow first, then the
// outline (the glyphs repeated around a ring), then the letters, all from the glyph atlas.
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/quad_sink.hpp"
#include "engine/render/text_layout.hpp"
#include "engine/ui/affine2.hpp"

namespace engine {

/// Readability over the field; widths and offsets are in the local frame's units.
struct TextEffects {
    bool outline = false;
    Color outlineColor = Color::Black();
    float outlineWidth = 2;
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vec2 shadowOffset{2, -2};
};

struct TextMeshInput {
    const TextLayout* layout = nullptr;
    Vec2 boxMin, boxMax;  // local frame
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    TextEffects effects;
    ui::Affine2 toScreen;
    /// Multiplies every colour's alpha (canvas groups).
    float alpha = 1;
};

void EmitText(QuadSink& sink, const GlyphAtlas& glyphs, const TextMeshInput& in);

}  // namespace engine
