#include "content/init_scene.hpp"

#include "content/run_objects.hpp"
#include "content/screen_kit.hpp"
#include "engine/core/runtime.hpp"
#include "menu/init_manager.hpp"

namespace content {

void BuildInitScene(engine::Runtime& rt, const LaunchSettings& settings) {
    EnsureRunObjects(rt);
    // Shown for the one frame before the menu, so a run never opens on a black window.
    engine::GameObject& canvas = kit::MakeScreenCanvas("InitCanvas", 0);
    kit::MakeBackdrop(canvas);
    kit::MakeTitle(canvas, "Title", ui::Place::At({0.5f, 0.5f}, {0, 0}, {900, 140}, {0.5f, 0.5f}), "SNAKE ARENA", 110);

    auto& init = rt.CreateObject("InitManager").AddComponent<Zendrik::InitManager>();
    if (settings.firstScene) init.nextScene = *settings.firstScene;
    if (settings.matchMode) init.nextScene = "Game";
}

}  // namespace content
