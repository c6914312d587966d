#include "content/scenes.hpp"

#include "content/game_scene.hpp"
#include "engine/core/runtime.hpp"
#include "profile/profile_store.hpp"

namespace content {

void RegisterScenes(engine::Runtime& runtime, const LaunchSettings& settings) {
    runtime.RegisterScene("Game", [settings](engine::Runtime& rt) { BuildGameScene(rt, settings); });
    // A match asked for on the command line is handed over the way the menu hands it: by the profile.
    if (settings.matchMode) Zendrik::ProfileStore::WriteInt("GameModeID", *settings.matchMode);
}

// The run starts in the match until the start-up and menu scenes are built.
const char* FirstScene() { return "Game"; }

}  // namespace content
