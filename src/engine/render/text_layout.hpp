#pragma once
// Lays styled runs out into lines of glyph positions: advances, kerning, line breaks at '\n'
// and, given a width, word wrapping. Measuring uses the same code, so what is measured is what
// is drawn. Units are whatever the font size is given in (canvas units, world units, pixels).
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/ui/rich_text.hpp"

namespace engine {

using TextRun = ui::TextRun;
class Fonts;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Upper, Middle, Lower };

struct TextLayoutOptions {
    float fontSize = 36;
    /// Lines wrap at spaces to stay within this width (a single longer word overflows); 0 never wraps.
    float maxWidth = 0;
    float lineSpacing = 1;
};

struct PlacedGlyph {
    char32_t codepoint = 0;  // the code point drawn (see GlyphAtlas::Drawable)
    bool bold = false;
    Color color;
    Vec2 pen;        // on the baseline, relative to the start of its line
    float advance = 0;
    int line = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;
    float fontSize = 0;
    float ascent = 0;      // above the baseline
    float descent = 0;     // below the baseline (positive)
    float lineHeight = 0;  // baseline to baseline

    float Width() const;
    /// From the top of the first line to the bottom of the last.
    float Height() const;
    /// Where line `i` starts (its pen origin on the baseline) for text aligned inside a box
    /// from `min` to `max` (y up).
    Vec2 LineOrigin(std::size_t i, Vec2 min, Vec2 max, HorizontalAlign h, VerticalAlign v) const;
};

/// Decodes UTF-8, turning each malformed byte into U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

/// Empty when no font is available.
TextLayout LayoutText(const std::vector<TextRun>& runs, const TextLayoutOptions& options, const Fonts& fonts);
/// The widest line's width with the process's fonts (0 without a font).
float MeasureTextWidth(const std::vector<TextRun>& runs, float fontSize);
float MeasureTextWidth(std::string_view plainText, float fontSize, bool bold = false);

}  // namespace engine
