/*
 * Rasterises a fixed character set once, in two weights and two sizes, packs the bitmaps into the
 * texture atlas and files each glyph under a key of weight, size and code point. Build has to
 * succeed before Find can return a glyph. Drawable needs only a font face, so it also works before
 * Build.
 */
#include "engine/render/glyph_atlas.hpp"

#include <algorithm>

#include "engine/render/fonts.hpp"

namespace engine {

const std::vector<char32_t>& GlyphAtlas::CharacterSet() {
    static const std::vector<char32_t> set = [] {
        std::vector<char32_t> s;
        for (char32_t c = 0x20; c <= 0x7E; ++c) s.push_back(c);
        for (char32_t c = 0xA0; c <= 0x17F; ++c) s.push_back(c);  // Latin-1 and Latin Extended-A
        for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122,
                           0x2190, 0x2191, 0x2192, 0x2193, 0x221E, 0x2605, 0x2665, 0x270E, 0xFFFD})
            s.push_back(c);
        return s;
    }();
    return set;
}

char32_t GlyphAtlas::Drawable(const FontFace& face, char32_t cp) {
    const auto& set = CharacterSet();
    // Below 0x180 the set is two solid ranges, so comparisons replace the list search. They must
    // be kept in step with the loops in CharacterSet.
    const bool inSet = cp < 0x180 ? (cp >= 0x20 && cp != 0x7F && (cp < 0x80 || cp >= 0xA0))
                                  : std::find(set.begin(), set.end(), cp) != set.end();
    if (inSet && face.HasGlyph(cp)) return cp;
    return face.HasGlyph(0xFFFD) ? char32_t{0xFFFD} : char32_t{'?'};
}

// Text 24 pixels high still uses the 20 pixel raster, enlarged 1.2 times; 25 switches to the 44
// pixel one and is shrunk.
int GlyphAtlas::RasterFor(float screenPixels) { return screenPixels <= 24 ? 0 : 1; }

bool GlyphAtlas::Build(const Fonts& fonts, TextureAtlas& atlas) {
    // Later calls do nothing. A call that found no font leaves `built_` false, so it can be
    // repeated.
    if (built_) return true;
    if (!fonts.Available()) return false;
    for (int bold = 0; bold < 2; ++bold) {
        const FontFace* face = fonts.Face(bold != 0);
        for (int raster = 0; raster < kRasterCount; ++raster) {
            for (char32_t cp : CharacterSet()) {
                // These two are stored even when the face lacks them, so each weight and size has
                // an entry for Find to fall back on.
                if (!face->HasGlyph(cp) && cp != 0xFFFD && cp != '?') continue;
                GlyphBitmap bitmap = face->Rasterize(cp, kRasterSizes[raster]);
                Glyph g;
                g.width = bitmap.width;
                g.height = bitmap.height;
                g.xOffset = bitmap.xOffset;
                g.yOffset = bitmap.yOffset;
                if (bitmap.width > 0) {
                    // White with the coverage as alpha, so the vertex colour tints it.
                    Image image(bitmap.width, bitmap.height);
                    for (std::size_t i = 0; i < bitmap.coverage.size(); ++i) {
                        std::uint8_t* p = &image.rgba[i * 4];
                        p[0] = p[1] = p[2] = 255;
                        p[3] = bitmap.coverage[i];
                    }
                    g.region = atlas.Place(image);
                }
                // Blank glyphs are stored too, without a region; otherwise Find would put the
                // replacement mark where a space belongs.
                glyphs_[Key(bold != 0, raster, cp)] = g;
            }
        }
    }
    built_ = true;
    return true;
}

// Null as long as the map is empty. The pointer leads into the map, whose elements stay put when
// it grows.
const GlyphAtlas::Glyph* GlyphAtlas::Find(bool bold, int raster, char32_t codepoint) const {
    for (char32_t cp : {codepoint, char32_t{0xFFFD}, char32_t{'?'}}) {
        auto it = glyphs_.find(Key(bold, raster, cp));
        if (it != glyphs_.end()) return &it->second;
    }
    return nullptr;
}

}  // namespace engine
