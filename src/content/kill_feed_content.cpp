#include "content/kill_feed_content.hpp"

#include <string>

#include "content/ui_builders.hpp"
#include "match/kill_feed.hpp"

namespace content {

using ui::Place;

engine::GameObject& BuildKillFeed(engine::GameObject& canvas) {
    // Its place and size come from the HUD's layout every frame; these are the designed ones.
    engine::GameObject& root = ui::MakeRect(canvas, "KillFeed", Place::At({1, 1}, {-24, -444}, {440, 132}, {1, 1}));
    root.displayOnly = true;  // lines of text, not part of the match's state
    auto& feed = root.AddComponent<Zendrik::KillFeed>();
    constexpr float kLineHeight = 132.0f / Zendrik::KillFeed::kLines;
    for (std::size_t i = 0; i < Zendrik::KillFeed::kLines; ++i) {
        const Place place{{0, 1}, {1, 1}, {0, -kLineHeight * static_cast<float>(i)}, {0, kLineHeight}, {0.5f, 1}};
        auto& label = ui::MakeLabel(root, "Line" + std::to_string(i), place, "", 28,
                                    engine::ui::TextAlignment::MiddleRight, true);
        label.richText = false;  // the names are the players' own
        label.fitOneLine = true;
        label.minFontSize = 22;
        label.raycastTarget = false;
        label.gameObject().displayOnly = true;
        feed.labels[i] = &label;
    }
    return root;
}

}  // namespace content
