#pragma once
// One TrueType font read from a file: metrics for layout and glyph bitmaps for the atlas.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct GlyphBitmap {
    int width = 0, height = 0;
    int xOffset = 0, yOffset = 0;   // from the pen on the baseline to the bitmap's top-left, y down
    std::vector<std::uint8_t> coverage;  // width * height, rows top to bottom
};

class FontFace {
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// Reads and checks the file; on failure returns false and says why in `error`.
    bool Load(const std::string& path, std::string& error);

    /// Font units → pixels for a font size in pixels per em.
    float ScaleFor(float sizePixels) const;
    /// In font units.
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }  // negative: below the baseline
    int lineGap() const { return lineGap_; }
    bool HasGlyph(char32_t codepoint) const { return GlyphIndex(codepoint) != 0; }
    /// Pen advance in font units (the missing-glyph box for a code point the font lacks).
    int Advance(char32_t codepoint) const;
    /// Extra spacing between a pair, in font units (usually negative or 0).
    int Kerning(char32_t left, char32_t right) const;
    /// The glyph's coverage at `sizePixels`; empty for blank glyphs such as the space.
    GlyphBitmap Rasterize(char32_t codepoint, float sizePixels) const;

private:
    int GlyphIndex(char32_t codepoint) const;

    struct Info;
    std::vector<unsigned char> data_;
    std::unique_ptr<Info> info_;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    mutable std::unordered_map<char32_t, int> glyphIndex_;
};

}  // namespace engine
