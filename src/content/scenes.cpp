#include "content/scenes.hpp"

#include "engine/core/runtime.hpp"

namespace content {

void RegisterScenes(engine::Runtime& runtime, const LaunchSettings& settings) {
    (void)settings;
    // The start-up scene holds the objects that live for the whole run; the game's own scenes
    // register here as they are built.
    runtime.RegisterScene("Init", [](engine::Runtime&) {});
}

const char* FirstScene() { return "Init"; }

}  // namespace content
