#include "content/menu_scene.hpp"

#include "content/scene_common.hpp"
#include "content/screen_kit.hpp"
#include "engine/core/runtime.hpp"

namespace content {

void BuildMenuScene(engine::Runtime& rt) {
    AddInitGuard(rt);
    AddEventSystem(rt);
    AddSfxPlayer(rt);
    kit::MakeBackdrop(kit::MakeScreenCanvas("MenuCanvas", 0));
}

}  // namespace content
