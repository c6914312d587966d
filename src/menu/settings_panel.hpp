#pragma once
// The settings page's controls: steps the player's settings and shows their values, and waits
// for a key when the player asks to change the boost key.
#include "engine/core/component.hpp"
#include "engine/core/events.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/text_label.hpp"

namespace Zendrik {

class SettingsPanel : public engine::Component {
public:
    /// Each press of − or + moves a volume by this many percent.
    static constexpr int kVolumeStep = 10;
    /// Set while a panel waits for a key, so no other key handler acts on that key.
    static inline bool isWaitingForKey = false;

    engine::Ref<engine::ui::TextLabel> musicVolumeUI;
    engine::Ref<engine::ui::TextLabel> soundVolumeUI;
    engine::Ref<engine::ui::TextLabel> boostKeyUI;
    engine::Ref<engine::ui::TextLabel> reducedMotionUI;
    engine::Ref<engine::ui::TextLabel> textSizeUI;
    engine::Ref<engine::ui::TextLabel> colourSafeUI;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void StepMusicVolume(int direction);
    void StepSoundVolume(int direction);
    void StepTextSize(int direction);
    void ToggleReducedMotion();
    void ToggleColourSafe();
    /// The next allowed key pressed becomes the boost key; Escape keeps the old one.
    void WaitForBoostKey();
    bool waitingForKey() const { return waitingForKey_; }

    /// Writes every value into its label.
    void Refresh();

private:
    void StopWaiting();
    bool waitingForKey_ = false;
    bool focusToResume_ = false;
    engine::EventConnection<> changedConnection_;
};

}  // namespace Zendrik
