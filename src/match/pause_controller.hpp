#pragma once
// Pausing a running match: by key (Esc, or P outside developer runs), by the touch button, by the
// window or app losing focus, or by whatever calls TogglePause (a gamepad's Start button). The
// pause panel also opens the player's settings over itself; the match stays paused under them.
//
// A pause stops the match's time (time scale 0, the scale it had kept for the resume) and its
// per-frame work (the match counts as not started while paused), so no snake, bot, pellet or
// clock moves and the time since the scene loaded counts only played seconds. Resuming shows a
// short countdown first, still frozen, then gives the match back its time scale.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"

namespace Zendrik {

/// The parts of the pause overlay the controller shows, hides and writes (on the overlay's root).
class PauseOverlayParts : public engine::Component {
public:
    /// The panel with its Resume, Settings, Restart and Menu buttons.
    engine::ObjectHandle panel;
    engine::ObjectHandle resumeButton;
    /// The settings panel (the menu's own), over the pause panel while open; its tabs and pages,
    /// and the tabs' looks {selected, other}.
    engine::ObjectHandle settings;
    std::vector<engine::Ref<engine::ui::Button>> settingsTabs;
    std::vector<engine::ObjectHandle> settingsPages;
    std::vector<engine::Sprite> tabSprites;
    /// The big number of the resume countdown.
    engine::Ref<engine::ui::TextLabel> countdown;
    /// The full-screen layer under both that takes every press meant for the match.
    engine::Ref<engine::ui::Image> dimmer;
};

class PauseController : public engine::Component {
public:
    enum class State { Running, Paused, CountingDown };

    static inline PauseController* instance = nullptr;
    /// The overlay's resume button, by its object name.
    static constexpr const char* kResumeButtonName = "ResumeButton";

    /// The overlay, built at the first pause only: a match never paused has no objects of it.
    engine::Prefab overlayTemplate;
    /// The match's loading overlay; the match can be paused once it has gone.
    engine::ObjectHandle loadingPanel;
    /// Whole seconds the resume countdown shows (3, 2, 1).
    int countdownSeconds = 3;
    float pausedDimAlpha = 0.62f;
    float countdownDimAlpha = 0.3f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Pauses a running match, resumes a paused one (with the countdown) and stops a countdown
    /// in favour of the pause panel again. The one call for every pause control.
    void TogglePause();
    /// Pauses if the match may be paused now (running, started, not ending); true if it did.
    bool Pause();
    /// Starts the resume countdown of a paused match; other states are left alone.
    void Resume();
    /// From the pause panel: the settings over it, on their first page. Changes apply at once.
    void OpenSettings();
    /// Back to the pause panel, the focus (if shown) on Resume.
    void CloseSettings();
    void SelectSettingsTab(int tab);
    bool SettingsOpen() const;
    /// From the pause panel: a new match in the same mode, as the game-over panel's replay.
    void RestartMatch();
    /// From the pause panel: back to the menu, as from the game-over panel.
    void LeaveToMenu();

    /// A match can be paused only while it runs: after the loading overlay, before its end.
    bool CanPause() const;
    State state() const { return state_; }
    bool IsPaused() const { return state_ != State::Running; }
    /// The number the countdown shows now (0 unless counting down).
    int CountdownNumber() const;

private:
    /// The player works the panel by keys or pad and the ring is on Restart or Menu: Return
    /// presses that button, it does not resume.
    static bool FocusOnAnotherButton();
    void EnsureOverlay();
    void ShowOverlay();
    void FinishResume();
    void SettleCameraShake();
    /// Freezes or thaws the match to match the state, at the end of the frame: the frame of the
    /// key press plays whole and the first frame back is a whole one, so a paused match goes on
    /// exactly as if it had never stopped.
    void ApplyAtEndOfFrame();
    engine::Coroutine ApplyCo();

    PauseOverlayParts* Parts() const;
    /// The settings panel's keys this frame (waiting for a new boost key, or the Escape that just
    /// closed it): not the pause's.
    bool KeysBelongToSettings() const;

    State state_ = State::Running;
    std::int64_t settingsClosedFrame_ = -1;
    bool frozen_ = false;
    bool applyPending_ = false;
    float savedTimeScale_ = 1;
    float countdownLeft_ = 0;
    std::uint64_t focusLossesSeen_ = 0;
    engine::ObjectHandle overlay_;
};

}  // namespace Zendrik
