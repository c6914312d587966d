#pragma once
// The glyphs text is drawn with: a fixed character set (ASCII, Latin-1, Latin Extended-A and a
// few marks), regular and bold, rasterised at start-up at two pixel sizes into the texture atlas.
// Text is drawn from the raster size nearest above its screen size, scaled by the GPU.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/texture_atlas.hpp"

namespace engine {

class Fonts;
class FontFace;

class GlyphAtlas {
public:
    static constexpr float kRasterSizes[] = {20, 44};
    static constexpr int kRasterCount = 2;

    struct Glyph {
        AtlasRegion region;  // invalid for blank glyphs (space)
        int width = 0, height = 0;
        int xOffset = 0, yOffset = 0;  // at the raster size, from the pen to the top-left, y down
    };

    /// The characters every font atlas holds.
    static const std::vector<char32_t>& CharacterSet();
    /// The code point actually drawn for `cp`: itself when the set and the font hold it, else
    /// the replacement mark (or '?' when the font lacks that too). Layout measures this one.
    static char32_t Drawable(const FontFace& face, char32_t cp);
    /// The raster size index for text drawn `screenPixels` high.
    static int RasterFor(float screenPixels);

    /// Rasterises the character set into `atlas`; false when there is no font.
    bool Build(const Fonts& fonts, TextureAtlas& atlas);
    bool built() const { return built_; }

    /// The glyph to draw for a code point: its own, else the replacement mark, else '?'.
    const Glyph* Find(bool bold, int raster, char32_t codepoint) const;
    std::size_t Count() const { return glyphs_.size(); }

private:
    static std::uint64_t Key(bool bold, int raster, char32_t cp) {
        return (static_cast<std::uint64_t>(bold) << 40) | (static_cast<std::uint64_t>(raster) << 32) | cp;
    }
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    bool built_ = false;
};

}  // namespace engine
