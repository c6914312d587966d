#include "content/scenes.hpp"

#include "content/booster_shop_scene.hpp"
#include "content/game_scene.hpp"
#include "content/init_scene.hpp"
#include "content/menu_scene.hpp"
#include "content/skins_scene.hpp"
#include "engine/core/runtime.hpp"
#include "profile/profile_store.hpp"

namespace content {

void RegisterScenes(engine::Runtime& runtime, const LaunchSettings& settings) {
    runtime.RegisterScene("Init", [settings](engine::Runtime& rt) { BuildInitScene(rt, settings); });
    runtime.RegisterScene("Menu", [](engine::Runtime& rt) { BuildMenuScene(rt); });
    runtime.RegisterScene("Game", [settings](engine::Runtime& rt) { BuildGameScene(rt, settings); });
    runtime.RegisterScene("Skins", [](engine::Runtime& rt) { BuildSkinsScene(rt); });
    runtime.RegisterScene("BoosterShop", [](engine::Runtime& rt) { BuildBoosterShopScene(rt); });
    // A match asked for on the command line is handed over the way the menu hands it: by the profile.
    if (settings.matchMode) Zendrik::ProfileStore::WriteInt("GameModeID", *settings.matchMode);
}

const char* FirstScene() { return "Init"; }

}  // namespace content
