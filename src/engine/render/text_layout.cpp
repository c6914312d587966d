/*
 * Turns styled runs into positioned glyphs and line widths. LayoutText decodes each run, adds
 * kerning and advance to a running pen, and lets LineBuilder close a line at a newline or move the
 * last word down when the width is exceeded. Glyph positions stay relative to their own line's
 * start, so alignment is applied later through LineOrigin without a new layout. The number of
 * entries in lineWidths doubles as the index of the line being built.
 */
#include "engine/render/text_layout.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/render/fonts.hpp"
#include "engine/render/glyph_atlas.hpp"

namespace engine {

// The lead byte gives the count of continuation bytes, and each of those adds six bits: E2 82 AC
// starts at 2, becomes 0x82, then 0x20AC. A failure consumes one byte only, so decoding resumes at
// the very next byte.
std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t cp = 0;
        if ((c & 0xE0) == 0xC0) extra = 1, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) extra = 2, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) extra = 3, cp = c & 0x07;
        // The last continuation byte must lie inside the text, so a sequence cut off at the end is
        // malformed rather than read past the end.
        bool ok = extra > 0 && i + extra < n;
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are malformed too.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the two-byte minimum of 0x80, so it is refused. A byte that
        // cannot lead a sequence has extra 0 and already fails through ok.
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

float TextLayout::Width() const {
    float w = 0;
    for (float l : lineWidths) w = std::max(w, l);
    return w;
}

// Line spacing counts only between baselines, so a single line is ascent plus descent high
// whatever the spacing.
float TextLayout::Height() const {
    if (lineWidths.empty()) return 0;
    return ascent + descent + lineHeight * static_cast<float>(lineWidths.size() - 1);
}

// With y up, the first baseline lies one ascent below the top of the text. For Middle in a box
// from 0 to 100, with ascent 30 and descent 10, it is (100 + 40) / 2 - 30 = 40, so the text spans
// 30 to 70.
Vec2 TextLayout::LineOrigin(std::size_t i, Vec2 min, Vec2 max, HorizontalAlign h, VerticalAlign v) const {
    const float width = i < lineWidths.size() ? lineWidths[i] : 0;
    float x = min.x;
    if (h == HorizontalAlign::Center) x = (min.x + max.x - width) * 0.5f;
    else if (h == HorizontalAlign::Right) x = max.x - width;
    float firstBaseline = max.y - ascent;
    if (v == VerticalAlign::Middle) firstBaseline = (min.y + max.y + Height()) * 0.5f - ascent;
    else if (v == VerticalAlign::Lower) firstBaseline = min.y + Height() - ascent;
    return {x, firstBaseline - lineHeight * static_cast<float>(i)};
}

namespace {

struct LineBuilder {
    TextLayout& out;
    float maxWidth;
    std::size_t lineStart = 0;          // first glyph of the current line
    std::size_t breakAfter = SIZE_MAX;  // last space of the current line
    float penX = 0;

    // Spaces are skipped, so those at the end of a line do not push centred or right-aligned text
    // off its place.
    float ContentEnd(std::size_t from, std::size_t to) const {
        float end = 0;
        for (std::size_t i = from; i < to; ++i)
            if (out.glyphs[i].codepoint != ' ') end = std::max(end, out.glyphs[i].pen.x + out.glyphs[i].advance);
        return end;
    }
    // The pen is left alone: a newline resets it to 0, while Wrap still needs its old value.
    // Forgetting the break keeps a later wrap from splitting a line that is already closed.
    void EndLine(std::size_t end) {
        out.lineWidths.push_back(ContentEnd(lineStart, end));
        lineStart = end;
        breakAfter = SIZE_MAX;
    }
    /// Starts a new line with glyphs [from, end) carried over from the current one.
    void Wrap(std::size_t from) {
        // Suppose "aa bb" has advances of 10 and a limit of 45. The second b would end at 50, so
        // the first b, at 30, is carried over: the closed line is 20 wide, the shift is 30, and
        // the pen drops from 40 to 10.
        const std::size_t end = out.glyphs.size();
        EndLine(from);
        // With no glyph to carry, shifting by the pen itself brings it back to 0.
        const float shift = from < end ? out.glyphs[from].pen.x : penX;
        const int line = static_cast<int>(out.lineWidths.size());
        for (std::size_t i = from; i < end; ++i) {
            out.glyphs[i].pen.x -= shift;
            out.glyphs[i].line = line;
        }
        penX -= shift;
        for (std::size_t i = from; i < end; ++i)
            if (out.glyphs[i].codepoint == ' ') breakAfter = i;
    }
};

}  // namespace

TextLayout LayoutText(const std::vector<TextRun>& runs, const TextLayoutOptions& options, const Fonts& fonts) {
    TextLayout out;
    const FontFace* regular = fonts.Face(false);
    if (!regular || !(options.fontSize > 0)) return out;
    out.fontSize = options.fontSize;
    // The regular face sets the line metrics for bold runs too, so mixing weights does not change
    // the line spacing.
    const float baseScale = regular->ScaleFor(options.fontSize);
    out.ascent = static_cast<float>(regular->ascent()) * baseScale;
    out.descent = static_cast<float>(-regular->descent()) * baseScale;
    out.lineHeight = static_cast<float>(regular->ascent() - regular->descent() + regular->lineGap()) * baseScale *
                     options.lineSpacing;

    LineBuilder lb{out, options.maxWidth};
    char32_t previous = 0;
    bool previousBold = false;
    for (const TextRun& run : runs) {
        const FontFace* face = fonts.Face(run.bold);
        const float scale = face->ScaleFor(options.fontSize);
        for (char32_t raw : DecodeUtf8(run.text)) {
            if (raw == '\n') {
                lb.EndLine(out.glyphs.size());
                lb.penX = 0;
                // Clearing the previous character prevents kerning across the line break.
                previous = 0;
                continue;
            }
            if (raw == '\r') continue;
            const char32_t cp = raw == '\t' ? char32_t{' '} : GlyphAtlas::Drawable(*face, raw);
            const bool sameLineStart = out.glyphs.size() == lb.lineStart;
            float kern = 0;
            // A kerning pair is looked up in one face, so both letters must share the same weight.
            if (previous && previousBold == run.bold && !sameLineStart)
                kern = static_cast<float>(face->Kerning(previous, cp)) * scale;
            const float advance = static_cast<float>(face->Advance(cp)) * scale;
            // A word wider than the whole box stays on its line and overflows, as a name would.
            if (options.maxWidth > 0 && cp != ' ' && !sameLineStart && lb.breakAfter != SIZE_MAX &&
                lb.penX + kern + advance > options.maxWidth) {
                lb.Wrap(lb.breakAfter + 1);
                // If the space was the last glyph, nothing was carried over and this glyph opens
                // the line; kerning against that space would indent it.
                if (out.glyphs.size() == lb.lineStart) kern = 0;
            }
            PlacedGlyph g;
            g.codepoint = cp;
            g.bold = run.bold;
            g.color = run.color;
            g.pen = {lb.penX + kern, 0};
            g.advance = advance;
            g.line = static_cast<int>(out.lineWidths.size());
            out.glyphs.push_back(g);
            lb.penX += kern + advance;
            if (cp == ' ') lb.breakAfter = out.glyphs.size() - 1;
            previous = cp;
            previousBold = run.bold;
        }
    }
    // The last line is closed even when it holds no glyph, so empty text still has one line of
    // width 0 and a trailing newline adds one more.
    lb.EndLine(out.glyphs.size());
    return out;
}

// The default maxWidth of 0 turns wrapping off, so lines end only at newlines.
float MeasureTextWidth(const std::vector<TextRun>& runs, float fontSize) {
    TextLayoutOptions o;
    o.fontSize = fontSize;
    return LayoutText(runs, o, Fonts::Instance()).Width();
}

float MeasureTextWidth(std::string_view plainText, float fontSize, bool bold) {
    return MeasureTextWidth(std::vector<TextRun>{TextRun{std::string(plainText), Color::White(), bold}}, fontSize);
}

}  // namespace engine
