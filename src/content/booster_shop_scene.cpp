#include "content/booster_shop_scene.hpp"

#include "content/scene_common.hpp"
#include "content/screen_kit.hpp"
#include "engine/core/runtime.hpp"

namespace content {

void BuildBoosterShopScene(engine::Runtime& rt) {
    AddInitGuard(rt);
    AddEventSystem(rt);
    AddSfxPlayer(rt);
    kit::MakeBackdrop(kit::MakeScreenCanvas("BoosterShopCanvas", 0));
}

}  // namespace content
