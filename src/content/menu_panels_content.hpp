#pragma once
// The menu's panels: mode choice, statistics, settings with tabs, and the audio switches.
#include "content/menu_wiring.hpp"
#include "content/ui_builders.hpp"
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"

namespace content {

/// The settings panel's parts, for the scene that shows it to wire up.
struct SettingsPanelParts {
    /// The dim layer and the window; its animator plays "SettingsPanelPopIn" and "SettingsPanelPopOut".
    engine::GameObject* root = nullptr;
    /// The window's close button (named "CloseButton": Escape and B press it).
    engine::ui::Button* close = nullptr;
    /// The tabs, and the page each shows (pages[i] for tabs[i]), lying on top of each other.
    std::vector<engine::ui::Button*> tabs;
    std::vector<engine::ObjectHandle> pages;
};
/// The settings panel under `parent`, as the menu and a paused match both show it: the volumes,
/// the boost key, text size, reduced motion and colour-safe colours on two tabbed pages. Its
/// close button and tabs do nothing until the caller wires them.
SettingsPanelParts MakeSettingsPanel(engine::GameObject& parent);

/// Each builder puts its panel under `canvas` and fills in the menu's fields for it.
void BuildModeSelectionPanel(engine::GameObject& canvas, Zendrik::MenuManager& menu);
void BuildProfilePanel(engine::GameObject& canvas, Zendrik::MenuManager& menu);
void BuildSettingsPanel(engine::GameObject& canvas, Zendrik::MenuManager& menu);
/// The music and sound switches ("MusicButton", "SoundButton": they mute at any volume) at their
/// places under `parent`.
void MakeAudioSwitches(engine::GameObject& parent, const ui::Place& musicPlace, const ui::Place& soundPlace);
/// The music and sound switches, popping up at `place` (over the button that opens them).
void BuildAudioButtons(engine::GameObject& canvas, const ui::Place& place, Zendrik::MenuManager& menu);

}  // namespace content
