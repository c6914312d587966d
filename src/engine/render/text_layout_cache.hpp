#pragma once
// Keeps each label's layout between frames: most labels show the same text frame after frame,
// and parsing plus laying out every label every frame would cost more than drawing them.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/text_layout.hpp"

namespace engine {

/// Everything a layout depends on.
struct TextLayoutKey {
    std::string text;
    Color color;
    bool bold = false;
    bool richText = true;
    float fontSize = 0;
    float maxWidth = 0;
    /// Keep to one line within maxWidth: shrink down to minFontSize, then cut with an ellipsis.
    bool fitOneLine = false;
    float minFontSize = 0;
    /// A wrapped text taller than maxHeight (0: any height) comes back down toward fitFloor, the
    /// label's own size before the player's text scale.
    float maxHeight = 0;
    float fitFloor = 0;
    bool operator==(const TextLayoutKey&) const = default;
};

class TextLayoutCache {
public:
    /// Bytes of a label's text that are laid out; the rest is never drawn.
    static constexpr std::size_t kMaxLaidOutBytes = 4096;

    /// The layout of `key` for `owner` (a label), laid out again only when the key changed.
    /// Because the key holds every input, a new owner at a freed address gets a correct layout too.
    const TextLayout& Get(const void* owner, const TextLayoutKey& key);
    /// Forgets the owners not asked for since the last call.
    void Sweep();
    std::size_t Size() const { return entries_.size(); }

private:
    static void FitOneLine(const std::vector<TextRun>& runs, TextLayoutOptions options, const TextLayoutKey& key,
                           TextLayout& layout);
    static void FitHeight(const std::vector<TextRun>& runs, TextLayoutOptions options, const TextLayoutKey& key,
                          TextLayout& layout);
    struct Entry {
        TextLayoutKey key;
        TextLayout layout;
        bool used = false;
    };
    std::unordered_map<const void*, Entry> entries_;
};

}  // namespace engine
