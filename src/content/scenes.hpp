#pragma once
// Registers every scene of the game with the runtime.
#include <optional>
#include <string>

namespace engine {
class Runtime;
}

namespace content {

struct LaunchSettings {
    std::optional<int> matchMode;  // start-up goes straight into a match in this mode, not the menu
    std::optional<std::string> firstScene;  // start-up goes on to this scene, not the menu
    bool autopilot = false;
};

void RegisterScenes(engine::Runtime& runtime, const LaunchSettings& settings);
/// The scene a run starts in.
const char* FirstScene();

}  // namespace content
