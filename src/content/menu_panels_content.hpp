#pragma once
// The menu's panels: mode choice, statistics, settings with tabs, and the audio switches.
#include "content/menu_wiring.hpp"
#include "content/ui_builders.hpp"
#include "engine/core/game_object.hpp"

namespace content {

/// Each builder puts its panel under `canvas` and fills in the menu's fields for it.
void BuildModeSelectionPanel(engine::GameObject& canvas, Zendrik::MenuManager& menu);
void BuildProfilePanel(engine::GameObject& canvas, Zendrik::MenuManager& menu);
void BuildSettingsPanel(engine::GameObject& canvas, Zendrik::MenuManager& menu);
/// The music and sound switches, popping up at `place` (over the button that opens them).
void BuildAudioButtons(engine::GameObject& canvas, const ui::Place& place, Zendrik::MenuManager& menu);

}  // namespace content
