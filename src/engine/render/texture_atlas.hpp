#pragma once
// Texture pages holding every sprite and glyph, so that most of a frame draws from one texture.
//
// Each picture is copied in with its edge pixels repeated `padding` pixels outward (extrusion):
// filtering and mipmaps near a sprite's edge then see its own colour, never a neighbour's.
// Pages hold premultiplied alpha, which filters without dark fringes.
// Texture v runs down the page (v = 0 is the page's first row, the top of every picture).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/atlas_packer.hpp"
#include "engine/render/image.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class SpriteRegistry;

struct AtlasRegion {
    int page = -1;
    PackedRect pixels;        // the picture itself on the page, padding excluded
    Vec2 uvTopLeft, uvBottomRight;
    bool valid() const { return page >= 0; }
    /// The texture coordinate of a point of the picture given as fractions (0, 0) bottom-left.
    Vec2 Uv(float fx, float fy) const {
        return {uvTopLeft.x + (uvBottomRight.x - uvTopLeft.x) * fx,
                uvBottomRight.y + (uvTopLeft.y - uvBottomRight.y) * fy};
    }
};

struct AtlasPage {
    Image pixels;
    SkylinePacker packer;
    /// Set when pixels changed since the GPU last took them.
    bool dirty = true;
    /// A page made for one picture too large for a normal page.
    bool dedicated = false;
};

class TextureAtlas {
public:
    struct Settings {
        int pageSize = 2048;
        int padding = 2;
        /// The GPU's limit; a picture larger than a page gets a page of its own up to this size.
        int maxTextureSize = 2048;
    };
    TextureAtlas() : TextureAtlas(Settings{}) {}
    explicit TextureAtlas(Settings settings);

    /// Places every sprite of the registry added or changed since the last call.
    void Sync(const SpriteRegistry& registry);
    /// Where a sprite is; null when it was never placed (or could not be).
    const AtlasRegion* Find(Sprite sprite) const;
    /// Places an engine picture (a glyph) that keeps its spot for the atlas's life; an invalid
    /// region when it fits no page.
    AtlasRegion Place(const Image& image);
    /// A small white area for flat-coloured quads; its coordinates stay inside it.
    const AtlasRegion& White();

    const std::vector<AtlasPage>& pages() const { return pages_; }
    void MarkUploaded(int page) { pages_[static_cast<std::size_t>(page)].dirty = false; }
    /// Marks every page for upload again (after the GPU lost them).
    void MarkAllDirty();
    const Settings& settings() const { return settings_; }

private:
    int NewPage(int width, int height, bool dedicated);
    void Blit(AtlasPage& page, const PackedRect& slot, const Image& image) const;

    Settings settings_;
    std::vector<AtlasPage> pages_;
    struct Placed {
        AtlasRegion region;
        std::uint32_t revision = 0;
    };
    std::unordered_map<std::uint32_t, Placed> sprites_;
    std::uint64_t syncedVersion_ = ~0ull;
    AtlasRegion white_;
};

}  // namespace engine
