/*
 * Builds the booster shop screen from a fixed catalogue of boosters. The manager is created before
 * the buttons, since their handlers hold a Ref to it. A press on BUY passes that card's
 * BoosterShopItem to the manager's PurchaseItem; the labels and animators that the manager and the
 * items work with are handed to them during building. BuildCard fixes what is inside a card, while
 * BoosterCardLayout decides where the cards stand and how large they are.
 */
#include "content/booster_shop_scene.hpp"

#include <array>
#include <string>

#include "boosters/boosters_controller.hpp"
#include "content/assets.hpp"
#include "content/booster_shop_layout.hpp"
#include "content/scene_common.hpp"
#include "content/screen_kit.hpp"
#include "engine/core/runtime.hpp"
#include "shop/booster_shop_item.hpp"
#include "shop/booster_shop_manager.hpp"

namespace content {

using engine::GameObject;
using engine::ui::TextAlignment;
using Type = Zendrik::BoostersController::BoosterTypes;
using ui::Place;

namespace {

// One catalogue row. The name serves three times: in the card object's name, as the item's name
// and, through the item, for the label. The descriptions are plain text, so a change to a
// booster's duration or strength has to be repeated there.
struct BoosterOnSale {
    Type type;
    const char* name;
    const char* description;  // what it does in a match, on one line
    const char* icon;
    std::int32_t price;
};

// Every booster runs for ten seconds once started (BoostersController's maximum times).
constexpr std::array<BoosterOnSale, Zendrik::BoostersController::kBoosterCount> kBoostersOnSale{{
    {Type::Unzoom, "Wider View", "See farther for 10 s", "booster/0_wider_view", 150},
    {Type::Magnet, "Food Magnet", "Pulls in food for 10 s", "booster/1_magnet", 250},
    {Type::ScoreMultiplier, "Double Growth", "2x growth for 10 s", "booster/2_double_growth", 400},
    {Type::ExtraSpeed, "Extra Speed", "1.5x speed for 10 s", "booster/3_extra_speed", 300},
}};

// Used both to build the card window and to compute the grid; if the two differed, the layout
// would fit cards of the wrong size.
constexpr engine::Vec2 kCardSize{340, 500};
constexpr float kHeaderHeight = 160;  // back button, title and balance along the top edge
constexpr float kEdgeMargin = 30;

// Makes a label with no text yet, to be filled by the caller or by the component that receives it.
// Text too long for the box shrinks towards minSize instead of wrapping.
engine::ui::TextLabel& OneLine(GameObject& parent, const char* name, const Place& place, float size, float minSize,
                               TextAlignment align = TextAlignment::MiddleCenter) {
    auto& label = ui::MakeLabel(parent, name, place, "", size, align, true);
    label.outline = true;
    label.fitOneLine = true;
    label.minFontSize = minSize;
    return label;
}

// The badge swells to 1.45 at 0.12 seconds and is back at its normal size at 0.35. The clip
// carries the state name defined by BoosterShopItem, so the item and the clip cannot drift apart.
engine::ui::Animator& AddCountPop(GameObject& badge) {
    auto& animator = badge.AddComponent<engine::ui::Animator>();
    animator.AddClip({Zendrik::BoosterShopItem::kCountChangedState, 0.35f, false,
                      {{0, {}, {1, 1}, 1}, {0.12f, {}, {1.45f, 1.45f}, 1}, {0.35f, {}, {1, 1}, 1}}});
    return animator;
}

// Swings left and right by 14, 14, 10 and 8 units, so the shake dies away. The last key equals the
// first, which leaves the balance where it stood.
engine::ui::Animator& AddRefusalShake(GameObject& balance) {
    auto& animator = balance.AddComponent<engine::ui::Animator>();
    animator.AddClip({Zendrik::BoosterShopManager::kRefusedState, 0.4f, false,
                      {{0, {}, {1, 1}, 1},
                       {0.07f, {-14, 0}, {1, 1}, 1},
                       {0.15f, {14, 0}, {1, 1}, 1},
                       {0.23f, {-10, 0}, {1, 1}, 1},
                       {0.31f, {8, 0}, {1, 1}, 1},
                       {0.4f, {}, {1, 1}, 1}}});
    return animator;
}

GameObject& BuildCard(GameObject& parent, const BoosterOnSale& sale, const engine::Ref<Zendrik::BoosterShopManager>& manager) {
    auto& window = kit::MakeWindow(parent, std::string("Card_") + sale.name, Place::At({0.5f, 0.5f}, {}, kCardSize, {0.5f, 0.5f}));
    GameObject& card = window.gameObject();

    auto& disc = ui::MakeImage(card, "IconDisc", Place::At({0.5f, 1}, {0, -24}, {172, 172}, {0.5f, 1}), SpriteNamed("ui/icon_bg_dark"));
    disc.preserveAspect = true;
    disc.raycastTarget = false;
    // The anchors leave 17 percent free on each side, so the icon takes the middle 66 percent of
    // the disc, about 114 of its 172 units.
    auto& icon = ui::MakeImage(disc.gameObject(), "Icon", Place{{0.17f, 0.17f}, {0.83f, 0.83f}, {}, {0, 0}, {0.5f, 0.5f}},
                               SpriteNamed(sale.icon));
    icon.preserveAspect = true;
    icon.raycastTarget = false;

    // The owned count sits on the icon's lower right, like a badge.
    auto& badge = ui::MakeImage(card, "CountBadge", Place::At({0.5f, 1}, {84, -170}, {156, 58}, {0.5f, 0.5f}),
                                SpriteNamed("ui/button"), kit::kGold);
    badge.type = engine::ui::ImageType::Sliced;
    badge.raycastTarget = false;
    auto& count = ui::MakeLabel(badge.gameObject(), "Count", Place{{0, 0}, {1, 1}, {0, 2}, {-20, 0}, {0.5f, 0.5f}}, "", 32,
                                TextAlignment::MiddleCenter, true);
    count.color = kit::kInk;
    count.outline = false;
    count.fitOneLine = true;
    count.minFontSize = 14;
    // The animator sits on the badge, not on the number, so the plate and its count swell
    // together.
    engine::ui::Animator& pop = AddCountPop(badge.gameObject());

    auto& name = OneLine(card, "Name", Place::At({0.5f, 1}, {0, -214}, {312, 48}, {0.5f, 1}), 36, 22);
    auto& description = OneLine(card, "Description", Place::At({0.5f, 1}, {0, -264}, {312, 36}, {0.5f, 1}), 24, 16);
    description.text = sale.description;
    description.bold = false;
    description.outline = false;
    description.color = kit::kCaption;

    // The row ends 368 units below the card's top. The BUY button reaches 118 above the bottom of
    // the 500 high card, which leaves 14 units between them.
    GameObject& price = ui::MakeRect(card, "Price", Place::At({0.5f, 1}, {0, -312}, {220, 56}, {0.5f, 1}));
    auto& coin = ui::MakeImage(price, "Coin", Place::At({0, 0.5f}, {20, 0}, {48, 48}, {0, 0.5f}), SpriteNamed("ui/coin"));
    coin.preserveAspect = true;
    coin.raycastTarget = false;
    // Stretched over the 220 wide row, then narrowed by 80 and shifted right by 40, the text box
    // runs from 80 to 220. The coin ends at 68, so the two do not touch.
    auto& amount = OneLine(price, "Amount", Place{{0, 0}, {1, 1}, {40, 0}, {-80, 0}, {0.5f, 0.5f}}, 40, 24, TextAlignment::MiddleLeft);
    amount.color = kit::kGold;

    kit::TextButton buy = kit::MakeTextButton(card, "BuyButton", Place::At({0.5f, 0}, {0, 26}, {272, 92}, {0.5f, 0}), "BUY",
                                              kit::kGreen, 40);

    auto& item = card.AddComponent<Zendrik::BoosterShopItem>();
    item.boosterType = sale.type;
    item.itemPrice = sale.price;
    item.itemName = sale.name;
    item.itemNameUI = &name;
    item.itemPriceUI = &amount;
    item.inventoryCountUI = &count;
    item.inventoryCountAnimator = &pop;
    const engine::Ref<Zendrik::BoosterShopItem> itemRef = &item;
    // Both Refs are captured by value and tested at the click, so a press does nothing once the
    // manager or the item is gone.
    buy.button->onClick.Subscribe([manager, itemRef] {
        if (manager && itemRef) manager->PurchaseItem(*itemRef);
    });
    return card;
}

}  // namespace

void BuildBoosterShopScene(engine::Runtime& rt) {
    AddInitGuard(rt);
    AddEventSystem(rt);
    AddSfxPlayer(rt);
    GameObject& canvas = kit::MakeScreenCanvas("BoosterShopCanvas", 0);
    kit::MakeBackdrop(canvas);

    auto& manager = rt.CreateObject("BoosterShopManager").AddComponent<Zendrik::BoosterShopManager>();
    const engine::Ref<Zendrik::BoosterShopManager> managerRef = &manager;

    // The top edge: back on the left, the title in the middle, the coins on the right.
    kit::TextButton back = kit::MakeTextButton(canvas, "BackButton", Place::At({0, 1}, {kEdgeMargin, -kEdgeMargin}, {210, 92}, {0, 1}),
                                               "BACK", kit::kRed, 38);
    back.button->onClick.Subscribe([managerRef] {
        if (managerRef) managerRef->LoadMenu();
    });
    kit::MakeTitle(canvas, "Title", Place::At({0.5f, 1}, {0, -kEdgeMargin}, {360, 92}, {0.5f, 1}), "BOOSTERS", 62);
    engine::ui::TextLabel& balance =
        kit::MakeCoinBalance(canvas, "Balance", Place::At({1, 1}, {-kEdgeMargin, -34}, {300, 84}, {1, 1}));
    manager.playerBalanceUI = &balance;
    // The label's parent is taken so that the coin shakes along with the number; this relies on
    // MakeCoinBalance placing its label inside a box.
    GameObject& balanceBox = *balance.gameObject().transform().parent().Get();  // the coin and the number
    manager.balanceAnimator = &AddRefusalShake(balanceBox);

    // The size and the shift together leave 160 units free at the top for the header and 30 at the
    // other three edges: the height shrinks by 190 and the centre moves down by 65.
    GameObject& cards = ui::MakeRect(canvas, "Cards", Place{{0, 0}, {1, 1}, {0, -(kHeaderHeight - kEdgeMargin) / 2},
                                                            {-2 * kEdgeMargin, -(kHeaderHeight + kEdgeMargin)}, {0.5f, 0.5f}});
    auto& layout = cards.AddComponent<BoosterCardLayout>();
    layout.cardSize = kCardSize;
    // Cards are added in catalogue order, which the layout takes as the reading order.
    for (const BoosterOnSale& sale : kBoostersOnSale) layout.cards.push_back(BuildCard(cards, sale, managerRef).handle());
}

}  // namespace content
