#pragma once
// Registers every scene of the game with the runtime.
#include <optional>

namespace engine {
class Runtime;
}

namespace content {

struct LaunchSettings {
    std::optional<int> matchMode;  // go straight into a match in this mode after start-up
    bool autopilot = false;
};

void RegisterScenes(engine::Runtime& runtime, const LaunchSettings& settings);
/// The scene a run starts in.
const char* FirstScene();

}  // namespace content
