/*
 * Turns button presses into PlayerSettings setter calls and keeps the labels in step by listening
 * to the change event, so a setter call is enough to redraw. Choosing a boost key is a small state
 * machine: WaitForBoostKey starts it, Update polls the keyboard and ends it, and OnDisable cuts it
 * short. The menus' focus is suspended meanwhile and handed back one Update after the wait ends,
 * which is why a second flag tracks it.
 */
#include "menu/settings_panel.hpp"

#include <string>
#include <utility>

#include "engine/input/input.hpp"
#include "engine/ui/event_system.hpp"
#include "menu/settings_player.hpp"

namespace Zendrik {
namespace {

/// The menus' keyboard focus would take the arrows and Escape meant for the panel.
void SuspendFocus(bool suspended) {
    if (engine::ui::EventSystem* events = engine::ui::EventSystem::Current()) events->focus().SetSuspended(suspended);
}

void Show(const engine::Ref<engine::ui::TextLabel>& label, const std::string& text) {
    if (engine::ui::TextLabel* l = label.Get()) l->text = text;
}

std::string Percent(int value) { return std::to_string(value) + "%"; }
std::string OnOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

void SettingsPanel::OnEnable() {
    changedConnection_ = engine::EventConnection<>(PlayerSettings::changed, [this] { Refresh(); });
    // Settings may have changed while the panel was off and not subscribed.
    Refresh();
}

void SettingsPanel::OnDisable() {
    changedConnection_.Reset();
    StopWaiting();
    // No later Update can be counted on here, so the focus goes back at once; the exchange clears
    // the flag so that it is handed back only once per wait.
    if (std::exchange(focusToResume_, false)) SuspendFocus(false);
}

void SettingsPanel::Update() {
    // The key that ended the wait may still be seen by the focus this frame; it comes back after.
    if (!waitingForKey_ && std::exchange(focusToResume_, false)) SuspendFocus(false);
    if (!waitingForKey_) return;
    // Said again each frame: a paused match lets the focus work its panel, every frame.
    SuspendFocus(true);
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        StopWaiting();
        Refresh();
        return;
    }
    // Codes are scanned upward, so of two allowed keys pressed in the same frame the lower code
    // wins; other keys are passed over and the wait goes on.
    for (int key = 0; key < static_cast<int>(engine::KeyCode::Count); ++key) {
        if (!PlayerSettings::IsAllowedBoostKey(key) || !engine::Input::GetKeyDown(static_cast<engine::KeyCode>(key))) continue;
        // The wait ends before the setter runs, since the setter raises the change event and the
        // Refresh it triggers should already show the key's name.
        StopWaiting();
        PlayerSettings::SetBoostKey(key);
        Refresh();
        return;
    }
}

void SettingsPanel::StepMusicVolume(int direction) {
    // The setter clamps the result: + at 100 asks for 110 and stores 100, and a saved 95 steps up
    // to 100, then down to 90.
    PlayerSettings::SetMusicVolume(PlayerSettings::MusicVolume() + direction * kVolumeStep);
}

void SettingsPanel::StepSoundVolume(int direction) {
    PlayerSettings::SetSoundVolume(PlayerSettings::SoundVolume() + direction * kVolumeStep);
}

void SettingsPanel::StepTextSize(int direction) { PlayerSettings::SetTextSizeStep(PlayerSettings::TextSizeStep() + direction); }

void SettingsPanel::ToggleReducedMotion() { PlayerSettings::SetReducedMotion(!PlayerSettings::ReducedMotion()); }

void SettingsPanel::ToggleColourSafe() { PlayerSettings::SetColourSafe(!PlayerSettings::ColourSafe()); }

void SettingsPanel::WaitForBoostKey() {
    waitingForKey_ = true;
    isWaitingForKey = true;
    focusToResume_ = true;
    SuspendFocus(true);
    Refresh();
}

void SettingsPanel::StopWaiting() {
    // An idle panel must not clear the static flag, which another panel's wait may have set.
    if (!waitingForKey_) return;
    waitingForKey_ = false;
    isWaitingForKey = false;
}

void SettingsPanel::Refresh() {
    static const char* const kTextSizes[PlayerSettings::kTextSizeSteps] = {"NORMAL", "LARGE", "LARGEST"};
    Show(musicVolumeUI, Percent(PlayerSettings::MusicVolume()));
    Show(soundVolumeUI, Percent(PlayerSettings::SoundVolume()));
    Show(boostKeyUI, waitingForKey_ ? "PRESS A KEY" : PlayerSettings::KeyName(PlayerSettings::BoostKey()));
    Show(reducedMotionUI, OnOff(PlayerSettings::ReducedMotion()));
    // TextSizeStep returns only 0 to kTextSizeSteps - 1, whatever is saved, so the index stays
    // inside the table.
    Show(textSizeUI, kTextSizes[PlayerSettings::TextSizeStep()]);
    Show(colourSafeUI, OnOff(PlayerSettings::ColourSafe()));
}

}  // namespace Zendrik
