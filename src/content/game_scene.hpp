#pragma once
// The match scene "Game".
#include "content/scenes.hpp"

namespace engine {
class Runtime;
}

namespace content {
void BuildGameScene(engine::Runtime& runtime, const LaunchSettings& settings);
}
