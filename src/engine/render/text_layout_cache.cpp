#include "engine/render/text_layout_cache.hpp"

#include "engine/render/fonts.hpp"

namespace engine {

const TextLayout& TextLayoutCache::Get(const void* owner, const TextLayoutKey& key) {
    Entry& e = entries_[owner];
    e.used = true;
    if (e.key == key && e.layout.fontSize == key.fontSize && key.fontSize > 0) return e.layout;
    e.key = key;
    const std::vector<TextRun> runs = key.richText ? ui::ParseRichText(key.text, key.color, key.bold)
                                                   : ui::LiteralRuns(key.text, key.color, key.bold);
    TextLayoutOptions options;
    options.fontSize = key.fontSize;
    options.maxWidth = key.maxWidth;
    e.layout = LayoutText(runs, options, Fonts::Instance());
    return e.layout;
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
