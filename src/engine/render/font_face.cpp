/*
 * Reads a font file into memory and answers metric and bitmap queries through stb_truetype. Load
 * has to succeed first; until then the queries return zero or an empty bitmap. Advance, Kerning
 * and Rasterize share the glyph lookup cached by GlyphIndex.
 */
#include "engine/render/font_face.hpp"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

namespace engine {

struct FontFace::Info {
    stbtt_fontinfo font{};
};

FontFace::FontFace() = default;
// Defined here because destroying the unique_ptr needs the complete Info type.
FontFace::~FontFace() = default;

// The members change only after every check has passed, so a failed load leaves an earlier font in
// use.
bool FontFace::Load(const std::string& path, std::string& error) {
    // A font file is a few hundred kilobytes; refusing giant files keeps a wrong path from
    // reading a whole disk image into memory.
    constexpr std::streamoff kMaxBytes = 64ll << 20;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    const std::streamoff size = in.tellg();
    // This also catches a failed tellg, which reports -1.
    if (size <= 12 || size > kMaxBytes) {
        error = path + " does not look like a font file (" + std::to_string(size) + " bytes)";
        return false;
    }
    in.seekg(0);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot read " + path;
        return false;
    }
    auto info = std::make_unique<Info>();
    const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info->font, bytes.data(), offset)) {
        error = path + " is not a TrueType font";
        return false;
    }
    data_ = std::move(bytes);  // the moved buffer keeps its address, which info->font points into
    info_ = std::move(info);
    stbtt_GetFontVMetrics(&info_->font, &ascent_, &descent_, &lineGap_);
    // Glyph indices belong to one font, so those cached from an earlier file must go.
    glyphIndex_.clear();
    return true;
}

float FontFace::ScaleFor(float sizePixels) const {
    return info_ ? stbtt_ScaleForMappingEmToPixels(&info_->font, sizePixels) : 0.0f;
}

// Glyph 0 stands for a code point the font lacks; that answer is cached too, so repeated misses
// skip the font's character map.
int FontFace::GlyphIndex(char32_t codepoint) const {
    if (!info_) return 0;
    auto it = glyphIndex_.find(codepoint);
    if (it != glyphIndex_.end()) return it->second;
    const int g = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint));
    glyphIndex_.emplace(codepoint, g);
    return g;
}

int FontFace::Advance(char32_t codepoint) const {
    if (!info_) return 0;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->font, GlyphIndex(codepoint), &advance, &bearing);
    return advance;
}

int FontFace::Kerning(char32_t left, char32_t right) const {
    if (!info_) return 0;
    return stbtt_GetGlyphKernAdvance(&info_->font, GlyphIndex(left), GlyphIndex(right));
}

GlyphBitmap FontFace::Rasterize(char32_t codepoint, float sizePixels) const {
    GlyphBitmap out;
    if (!info_) return out;
    const int glyph = GlyphIndex(codepoint);
    const float scale = ScaleFor(sizePixels);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is in whole pixels relative to the pen with y down, so y0 is negative for a glyph
    // rising above the baseline. A box from (1, -10) to (8, 2) gives a 7×12 bitmap.
    stbtt_GetGlyphBitmapBox(&info_->font, glyph, scale, scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return out;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.xOffset = x0;
    out.yOffset = y0;
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    // The row stride equals the width, which keeps the coverage rows tightly packed.
    stbtt_MakeGlyphBitmap(&info_->font, out.coverage.data(), out.width, out.height, out.width, scale, scale, glyph);
    return out;
}

}  // namespace engine
