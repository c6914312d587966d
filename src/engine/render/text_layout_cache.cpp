#include "engine/render/text_layout_cache.hpp"

#include <algorithm>

#include "engine/render/fonts.hpp"

namespace engine {

const TextLayout& TextLayoutCache::Get(const void* owner, const TextLayoutKey& key) {
    Entry& e = entries_[owner];
    e.used = true;
    if (e.key == key && e.layout.fontSize == key.fontSize && key.fontSize > 0) return e.layout;
    e.key = key;
    // However long a label's text grows, only its first few kilobytes are laid out and uploaded:
    // more would never fit on a screen, and laying it out every change would stall the frame.
    std::string_view text = key.text;
    if (text.size() > kMaxLaidOutBytes) {
        std::size_t cut = kMaxLaidOutBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole letters only
        text = text.substr(0, cut);
    }
    const std::vector<TextRun> runs = key.richText ? ui::ParseRichText(text, key.color, key.bold)
                                                   : ui::LiteralRuns(text, key.color, key.bold);
    TextLayoutOptions options;
    options.fontSize = key.fontSize;
    options.maxWidth = key.fitOneLine ? 0 : key.maxWidth;
    e.layout = LayoutText(runs, options, Fonts::Instance());
    if (key.fitOneLine && key.maxWidth > 0) FitOneLine(runs, options, key, e.layout);
    else if (key.maxHeight > 0 && key.fitFloor > 0 && key.fitFloor < key.fontSize) FitHeight(runs, options, key, e.layout);
    return e.layout;
}

void TextLayoutCache::FitHeight(const std::vector<TextRun>& runs, TextLayoutOptions options, const TextLayoutKey& key,
                                TextLayout& layout) {
    // Only the growth from the text scale is given back; a text too tall at its own size stays
    // as it always was. Grown text keeps a little air at its box's foot: boxes were drawn for the
    // normal size and often end right at their panel's edge.
    constexpr float kGrownRoom = 0.9f;
    while (layout.Height() > key.maxHeight * kGrownRoom && options.fontSize > key.fitFloor) {
        options.fontSize = std::max(key.fitFloor, options.fontSize * 0.94f);
        layout = LayoutText(runs, options, Fonts::Instance());
    }
}

void TextLayoutCache::FitOneLine(const std::vector<TextRun>& runs, TextLayoutOptions options, const TextLayoutKey& key,
                                 TextLayout& layout) {
    const float width = layout.Width();
    if (width <= key.maxWidth || width <= 0) return;
    const float smallest = key.minFontSize > 0 ? std::min(key.minFontSize, key.fontSize) : key.fontSize;
    // Widths grow almost in proportion to the size; a few steps absorb kerning and rounding.
    float size = key.fontSize * key.maxWidth / width;
    for (int attempt = 0; attempt < 4 && options.fontSize > smallest; ++attempt, size *= 0.98f) {
        options.fontSize = std::max(smallest, std::min(size, options.fontSize));
        layout = LayoutText(runs, options, Fonts::Instance());
        if (layout.Width() <= key.maxWidth) return;
    }
    // Still too wide at the smallest size: keep what fits and end the line with an ellipsis.
    std::erase_if(layout.glyphs, [](const PlacedGlyph& g) { return g.line > 0; });
    if (layout.glyphs.empty()) return;
    const PlacedGlyph last = layout.glyphs.back();
    constexpr char32_t kEllipsis = U'\u2026';
    const float ellipsis = MeasureTextWidth("\u2026", options.fontSize, last.bold);
    const float room = key.maxWidth - ellipsis;
    std::size_t keep = 0;
    while (keep < layout.glyphs.size() && layout.glyphs[keep].pen.x + layout.glyphs[keep].advance <= room) ++keep;
    // Spaces before the cut would leave a gap before the ellipsis.
    while (keep > 0 && layout.glyphs[keep - 1].codepoint == U' ') --keep;
    layout.glyphs.resize(keep);
    PlacedGlyph mark = keep > 0 ? layout.glyphs.back() : last;
    mark.codepoint = kEllipsis;
    mark.pen.x = keep > 0 ? mark.pen.x + mark.advance : 0;
    mark.advance = ellipsis;
    mark.line = 0;
    layout.glyphs.push_back(mark);
    layout.lineWidths.assign(1, mark.pen.x + ellipsis);
}

void TextLayoutCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.used) {
            it = entries_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace engine
