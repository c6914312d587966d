#pragma once
// Builds a frame's draw list on the CPU: the field through the main camera, then the widgets.
// It owns the texture atlas (sprites and glyphs) and keeps it in step with the sprite registry,
// so a GPU backend only uploads dirty pages and draws the batches. Tests use it directly to see
// exactly what would be drawn. While the runtime's world recording records, each frame's field
// goes into it too; while it plays, the recorded field is drawn in place of the live one.
#include "engine/render/draw_list.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/text_layout_cache.hpp"
#include "engine/render/texture_atlas.hpp"
#include "engine/render/ui_pass.hpp"
#include "engine/render/world_pass.hpp"

namespace engine {

class Runtime;

class FrameBuilder {
public:
    explicit FrameBuilder(TextureAtlas::Settings settings = {});

    /// What `runtime` shows on the current screen (engine::Screen size). The first call also
    /// rasterises the font atlas.
    const DrawList& Build(const Runtime& runtime);

    TextureAtlas& atlas() { return atlas_; }
    const GlyphAtlas& glyphs() const { return glyphs_; }
    const DrawList& list() const { return list_; }

private:
    TextureAtlas atlas_;
    GlyphAtlas glyphs_;
    bool glyphsTried_ = false;
    TextLayoutCache layouts_;
    WorldPass world_;
    UiPass ui_;
    DrawList list_;
};

}  // namespace engine
