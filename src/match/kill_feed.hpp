#pragma once
// The HUD's kill lines: "You ate Falcon" when the player's body ends a rival, "Falcon ate Pixie"
// for a death the player could see. The newest line is on top; each fades out after a few
// seconds, and only a few show at once. It reads the match record and draws nothing itself.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/text_label.hpp"
#include "match/match_record.hpp"

namespace Zendrik {

class KillFeed : public engine::Component {
public:
    static constexpr std::size_t kLines = 3;
    static constexpr float kShowSeconds = 3.0f;  // a line is gone this long after it came
    static constexpr float kFadeSeconds = 0.6f;  // the last part of that, fading

    struct Line {
        std::string text;
        bool byPlayer = false;  // the player's own kill: drawn in gold
    };

    // Scene fields: the labels top to bottom.
    std::array<engine::Ref<engine::ui::TextLabel>, kLines> labels;

    void Start() override;
    void LateUpdate() override;

    /// The line for one death, or nothing when it gets none: the player's own death (the
    /// game-over panel tells it), a death far from the player, a death with no rival to name.
    static std::optional<Line> LineFor(const MatchRecord::Death& death, bool inView);
    /// Whether a death at the victim's place was on the player's screen.
    static bool InView(const MatchRecord::Death& death);

private:
    struct Shown {
        Line line;
        float age = 0;
    };
    void Show();
    std::array<Shown, kLines> shown_{};  // newest first
    std::size_t count_ = 0;
    std::size_t deathsSeen_ = 0;
};

}  // namespace Zendrik
