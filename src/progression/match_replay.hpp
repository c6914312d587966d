#pragma once
// "How it ended", shown again: keeps the last seconds of the field as the player saw them while
// the match runs, stops keeping them just after the end (so a death's burst is in it), and lets
// the game-over panel play them in slow motion. While it plays, the panel and the heads-up
// display step aside for a small replay tag and a progress bar; a tap, a click, Escape or a pad's
// B or A skips it; then the panel is back exactly as it was (nothing of it runs again).
//
// Window and browser runs only: a headless run draws nothing, so nothing is kept and the panel
// offers no replay.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_rect.hpp"

namespace Zendrik {

class MatchReplay : public engine::Component {
public:
    static inline MatchReplay* instance = nullptr;
    /// Game seconds kept: the last five before the end and the moment after it.
    static constexpr float kKeptSeconds = 5.5f;
    /// After the end, the field is kept this much longer (or until the panel shows).
    static constexpr float kAfterEndSeconds = 0.5f;
    /// The playback's pace against real time: five seconds play in twelve and a half.
    static constexpr float kRate = 0.4f;

    // Scene fields.
    engine::ObjectHandle panel;                       // the game-over panel's root
    engine::Ref<engine::ui::CanvasGroup> panelGroup;  // on it: hides it without touching its state
    engine::ObjectHandle replayButton;                // offered only when something was kept
    engine::Ref<engine::ui::UiRect> window;           // the panel's window, taller with the button
    float windowHeight = 0, replayRowHeight = 0;
    engine::ObjectHandle layer;                       // the tag, the bar and the skip catcher
    engine::Ref<engine::ui::Image> progressFill;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    /// The panel's replay button: plays what was kept. False when there is nothing to play.
    bool Play();
    /// Ends the replay early: the panel is back on the next frame.
    void Skip();
    bool playing() const { return playing_; }
    /// The recording has stopped and holds something to play.
    bool offered() const;

private:
    void Freeze();
    void Finish();
    void ShowReplayButton(bool shown);
    void HideHud(bool hidden);
    bool SkipPressed() const;

    bool frozen_ = false;
    bool playing_ = false;
    bool skipping_ = false;
    float sinceEnd_ = 0;
    std::int64_t startedFrame_ = 0;
    float hudAlpha_ = 1;
    bool hudBlocked_ = true;
};

}  // namespace Zendrik
