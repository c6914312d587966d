#pragma once
// The help slides: four pages that teach steering, boosting, boosters and the modes.
#include "content/menu_wiring.hpp"
#include "engine/core/game_object.hpp"

namespace content {

void BuildHelpPanel(engine::GameObject& canvas, Zendrik::MenuManager& menu);
/// Where page `index` (from 0) sits on the slide strip.
float HelpPanelPageX(int index);

}  // namespace content
