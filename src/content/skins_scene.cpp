#include "content/skins_scene.hpp"

#include "content/scene_common.hpp"
#include "content/screen_kit.hpp"
#include "engine/core/runtime.hpp"

namespace content {

void BuildSkinsScene(engine::Runtime& rt) {
    AddInitGuard(rt);
    AddEventSystem(rt);
    AddSfxPlayer(rt);
    kit::MakeBackdrop(kit::MakeScreenCanvas("SkinsCanvas", 0));
}

}  // namespace content
