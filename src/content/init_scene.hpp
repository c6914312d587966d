#pragma once
// The start-up scene, "Init": the run's lasting objects, the new player's gift, then the menu.
#include "content/scenes.hpp"

namespace content {

void BuildInitScene(engine::Runtime& runtime, const LaunchSettings& settings);

}  // namespace content
