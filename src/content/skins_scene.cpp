#include "content/skins_scene.hpp"

#include "content/assets.hpp"
#include "content/preview_snake_content.hpp"
#include "content/scene_common.hpp"
#include "content/screen_kit.hpp"
#include "content/skin_shop_content.hpp"
#include "content/skin_shop_layout.hpp"
#include "engine/core/runtime.hpp"
#include "shop/shop_controller.hpp"

namespace content {

using engine::GameObject;
using SkinTypes = Zendrik::SkinButtonController::SkinTypes;
using ui::Place;

namespace {

// The head sits right of the middle so that head and body together are centred on the stage.
constexpr float kPreviewHeadX = 5.6f;

}  // namespace

void BuildSkinsScene(engine::Runtime& rt) {
    AddInitGuard(rt);
    AddEventSystem(rt);
    AddSfxPlayer(rt);
    const PreviewStageRefs stage = BuildPreviewStage(rt, kPreviewHeadX);

    // No backdrop on the canvas: the interface is drawn over the field, and the preview snake
    // must show through; its stage carries the backdrop instead.
    GameObject& canvas = kit::MakeScreenCanvas("SkinsCanvas", 0);

    GameObject& shopObject = rt.CreateObject("ShopController");
    auto& shop = shopObject.AddComponent<Zendrik::ShopController>();
    shop.demoSnake = stage.demoSnake;
    const engine::Ref<Zendrik::ShopController> shopRef = &shop;

    // The top band: back to the menu, the title, and the balance (which hides the coin grant).
    kit::MakeIconButton(canvas, "BackButton", Place::At({0, 1}, {24, -22}, {92, 92}, {0, 1}), SpriteNamed("shop/back"))
        .onClick.Subscribe([shopRef] {
            if (shopRef) shopRef->LoadMenu();
        });
    kit::MakeTitle(canvas, "Title", Place::At({0.5f, 1}, {0, -28}, {380, 80}, {0.5f, 1}), "SKIN SHOP", 58);
    engine::ui::TextLabel& coins = kit::MakeCoinBalance(canvas, "CoinBalance", Place::At({1, 1}, {-24, -26}, {300, 84}, {1, 1}));
    shop.playerCoinsUI = &coins;
    coins.transform().parent()->AddComponent<engine::ui::Button>().onClick.Subscribe([shopRef] {
        if (shopRef) shopRef->CheatClick();
    });

    auto& frame = ui::MakeImage(canvas, "PreviewStage", Place::At({0, 0}, {}, {600, 260}, {0.5f, 0.5f}),
                                SpriteNamed("shop/stage_frame"));
    frame.raycastTarget = false;

    GameObject& items = ui::MakeRect(canvas, "SkinItems", Place::Fill());
    auto& layout = canvas.AddComponent<SkinShopLayout>();
    const std::vector<SkinOffer> offers = SkinOffers(Art().heads.size());
    for (std::size_t id = 0; id < offers.size(); ++id)
        layout.cards.push_back(&MakeSkinItemCard(items, static_cast<std::int32_t>(id), offers[id], shopRef));

    layout.canvas = canvas.GetComponent<engine::ui::Canvas>();
    layout.stage = frame.gameObject().GetComponent<engine::ui::UiRect>();
    layout.foodSection = &MakeSkinChoiceSection(canvas, SkinTypes::Food);
    layout.pitSection = &MakeSkinChoiceSection(canvas, SkinTypes::Pit);
    layout.camera = stage.camera;
    layout.backdrop = stage.backdrop;
}

}  // namespace content
