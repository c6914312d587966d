/*
 * Builds the skin shop's two kinds of panel: cards that offer a skin at a price, and sections with
 * a row of food or arena tiles to pick from. Each builder makes the widgets first, then hands them
 * to a controller on the card or tile, and last subscribes the press that calls into the shop or
 * the controller. Ids are positions in the art lists, so the order of those lists ties pictures,
 * offers and controllers together. Both builders return a panel of fixed size at the parent's
 * corner, leaving its position to the caller.
 */
#include "content/skin_shop_content.hpp"

#include <algorithm>
#include <array>

#include "content/assets.hpp"
#include "content/screen_kit.hpp"
#include "content/skin_shop_layout.hpp"
#include "engine/render/text_layout.hpp"
#include "engine/ui/ui.hpp"
#include "shop/shop_item_controller.hpp"

namespace content {

using engine::GameObject;
using engine::Vec2;
using engine::ui::TextAlignment;
using SkinTypes = Zendrik::SkinButtonController::SkinTypes;
using ui::Place;

namespace {

// Side of a full-size tile and the space between tiles. A crowded row shrinks the side, not the
// gap.
constexpr float kChoiceSize = 104;
constexpr float kChoiceGap = 14;
constexpr engine::Color kChoiceTileTint{0.62f, 0.68f, 0.85f, 1};

// Names and prices by skin id, in the order the catalogue paints them.
const std::array<SkinOffer, 14> kOffers = {{
    {"Meadow", 0},        {"Tiger", 500},      {"Leopard", 500},   {"Coral Reef", 750}, {"Neon", 1000},
    {"Twilight", 1000},   {"Checkers", 1250},  {"Jade", 1500},     {"Candy Cane", 1500}, {"Magma", 2000},
    {"Glacier", 2000},    {"Rainbow", 2500},   {"Galaxy", 3000},   {"Gold Rush", 5000},
}};

/// Puts the rect's left edge `left` units from its parent's centre, `width` wide.
void PlaceLeftEdgeAt(engine::ui::UiRect& r, float left, float width) {
    // Both anchors meet at the parent's centre, so sizeDelta.x is the width itself and not a
    // difference from the parent's. The height stays as it was.
    r.anchorMin = {0.5f, 0.5f};
    r.anchorMax = {0.5f, 0.5f};
    r.pivot = {0, 0.5f};
    r.anchoredPosition = {left, 0};
    r.sizeDelta.x = width;
}

}  // namespace

// Returns exactly `skinCount` offers, indexed by skin id. With 16 skins, ids 14 and 15 become
// "Skin 15" and "Skin 16" at 5000; with fewer than 14, the end of the table goes unused.
std::vector<SkinOffer> SkinOffers(std::size_t skinCount) {
    std::vector<SkinOffer> offers;
    for (std::size_t id = 0; id < skinCount; ++id) {
        if (id < kOffers.size()) offers.push_back(kOffers[id]);
        else offers.push_back({"Skin " + std::to_string(id + 1), 5000});  // skins painted after this list
    }
    return offers;
}

// Centres coin and number as one group, measuring anew each frame so a changed price or a hidden
// coin needs no call from whoever changed it. For a row 180 wide, a coin of 30, a gap of 6 and
// text measured at 60, the group is 30 + 6 + 64 = 100 wide: the coin starts at -50 and the text at
// -14. If either part is gone, the layout is left alone.
void PriceTag::LateUpdate() {
    engine::ui::UiRect* icon = coin.Get();
    engine::ui::TextLabel* text = label.Get();
    if (!icon || !text) return;
    auto* textRect = text->gameObject().GetComponent<engine::ui::UiRect>();
    const auto* row = gameObject().GetComponent<engine::ui::UiRect>();
    if (!textRect || !row) return;
    const float rowWidth = row->LocalRect().width();
    // activeSelf reads the coin's own switch, so a hidden parent does not count as a hidden coin.
    // Without the coin the text is centred over the whole row.
    if (!icon->gameObject().activeSelf()) {
        text->alignment = TextAlignment::MiddleCenter;
        PlaceLeftEdgeAt(*textRect, -rowWidth * 0.5f, rowWidth);
        return;
    }
    const float iconWidth = icon->sizeDelta.x;
    const float room = std::max(rowWidth - iconWidth - gap, 0.0f);
    // The 4 extra units give the measured text some slack. Text wider than the room counts as
    // filling it, which puts the group's left edge at the row's left edge, and the label's
    // one-line fitting has to do the rest.
    const float textWidth = std::min(engine::MeasureTextWidth(text->Runs(), text->fontSize) + 4, room);
    const float left = -(iconWidth + gap + textWidth) * 0.5f;
    icon->anchorMin = icon->anchorMax = {0.5f, 0.5f};
    icon->pivot = {0, 0.5f};
    icon->anchoredPosition = {left, 0};
    text->alignment = TextAlignment::MiddleLeft;
    // The label gets all of the room, not just the measured width, so the fitting does not shrink
    // text that has space. Being left-aligned, it still starts right after the coin.
    PlaceLeftEdgeAt(*textRect, left + iconWidth + gap, room);
}

engine::ui::UiRect& MakeSkinItemCard(GameObject& parent, std::int32_t id, const SkinOffer& offer,
                                     engine::Ref<Zendrik::ShopController> shop) {
    auto& card = kit::MakeWindow(parent, "SkinItem-" + std::to_string(id),
                                 Place::At({0, 0}, {}, SkinShopMetrics::kCard, {0.5f, 0.5f}));
    GameObject& c = card.gameObject();
    card.raycastTarget = false;

    auto& slot = ui::MakeImage(c, "Slot", Place::At({0.5f, 1}, {0, -12}, {84, 84}, {0.5f, 1}), SpriteNamed("ui/icon_bg_dark"));
    slot.preserveAspect = true;
    slot.raycastTarget = false;
    const std::vector<engine::Sprite>& heads = Art().heads;
    // The cast turns a negative id into a huge one, so it gets the empty sprite just like an id
    // past the end of the list.
    const engine::Sprite head = static_cast<std::size_t>(id) < heads.size() ? heads[static_cast<std::size_t>(id)] : engine::Sprite{};
    auto& picture = ui::MakeImage(slot.gameObject(), "Head", Place{{0.12f, 0.12f}, {0.88f, 0.88f}, {}, {0, 0}, {0.5f, 0.5f}}, head);
    picture.preserveAspect = true;
    picture.raycastTarget = false;

    auto& name = ui::MakeLabel(c, "Name", Place{{0, 1}, {1, 1}, {0, -100}, {-20, 34}, {0.5f, 1}}, offer.name, 26,
                               TextAlignment::MiddleCenter, true);
    name.fitOneLine = true;
    name.minFontSize = 16;
    // Names are shown literally, with no markup read from them.
    name.richText = false;

    GameObject& priceRow = ui::MakeRect(c, "PriceRow", Place{{0, 1}, {1, 1}, {0, -136}, {-20, 30}, {0.5f, 1}});
    auto& coin = ui::MakeImage(priceRow, "Coin", Place::At({0.5f, 0.5f}, {}, {30, 30}, {0, 0.5f}), SpriteNamed("ui/coin"));
    coin.preserveAspect = true;
    coin.raycastTarget = false;
    // The text starts empty and the label goes to the controller below; PriceTag replaces this
    // position and width when it lays out the row.
    auto& price = ui::MakeLabel(priceRow, "Price", Place::At({0.5f, 0.5f}, {}, {180, 30}, {0, 0.5f}), "", 24,
                                TextAlignment::MiddleLeft, true);
    price.color = kit::kGold;
    price.fitOneLine = true;
    price.minFontSize = 14;
    auto& tag = priceRow.AddComponent<PriceTag>();
    tag.coin = coin.gameObject().GetComponent<engine::ui::UiRect>();
    tag.label = &price;

    // The white tint leaves the sprite's own colours unchanged, since the shop's button sprites
    // replace the kit's tinted one.
    kit::TextButton state = kit::MakeTextButton(c, "StateButton", Place::At({0.5f, 0}, {0, 12}, {196, 58}, {0.5f, 0}), "Buy",
                                                kit::kWhite, 28);
    state.face->sprite = SpriteNamed("shop/button_buy");

    auto& item = c.AddComponent<Zendrik::ShopItemController>();
    item.itemID = id;
    item.itemPrice = offer.price;
    item.itemName = offer.name;
    item.itemNameUI = &name;
    item.itemPriceUI = &price;
    item.itemButtonUI = state.button;
    item.itemButtonTextUI = state.label;
    item.buyBlockCoinIcon = coin.objectHandle();
    item.buttonSprites = {SpriteNamed("shop/button_buy"), SpriteNamed("shop/button_use"), SpriteNamed("shop/button_in_use")};

    // The handler keeps refs, not raw pointers, and tests both at the press, so a press after the
    // shop or the card is gone does nothing.
    engine::Ref<Zendrik::ShopItemController> itemRef = &item;
    state.button->onClick.Subscribe([shop, itemRef] {
        if (shop && itemRef) shop->PurchaseItem(*itemRef);
    });
    return *c.GetComponent<engine::ui::UiRect>();
}

namespace {

/// Where each of `count` icons sits on a choice tile, as fractions of its side from the centre.
std::vector<Vec2> IconSpots(std::size_t count) {
    // No more than three spots are returned, whatever the count. Fractions keep the arrangement
    // the same when tiles shrink.
    switch (count) {
    case 0: return {};
    case 1: return {{0, 0}};
    case 2: return {{-0.2f, 0.08f}, {0.2f, -0.08f}};
    default: return {{-0.2f, 0.13f}, {0.2f, 0.13f}, {0, -0.19f}};
    }
}

// `foodId` must be a valid index into the food skins; it is not checked here. On a tile of side
// 104 an icon is about 43.7 units wide, and a pair sits 20.8 units left and right of the centre.
void PaintFoodChoice(GameObject& tile, std::size_t foodId, float side) {
    const Zendrik::FoodSkin& skin = (*Art().foodSkins)[foodId];
    const std::vector<Vec2> spots = IconSpots(skin.availableIcons.size());
    // The loop runs over the spots, so a skin with five icons shows its first three. Colours are
    // taken two apart and wrap round: five colours give the icons 0, 2 and 4, four give 0, 2 and
    // 0.
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const Place spot = Place::At({0.5f, 0.5f}, spots[i] * side, Vec2{0.42f, 0.42f} * side, {0.5f, 0.5f});
        auto& icon = ui::MakeImage(tile, "Icon-" + std::to_string(i), spot, skin.availableIcons[i]);
        icon.preserveAspect = true;
        icon.raycastTarget = false;
        // Tinted as the match tints pellets of this skin.
        if (skin.canUseRandomizedColors && !skin.availableColors.empty())
            icon.color = skin.availableColors[(i * 2) % skin.availableColors.size()];
    }
}

void PaintPitChoice(GameObject& tile, std::size_t pitId) {
    // The picture is inset by 8 units on each side, which leaves the tile's panel visible as a
    // border.
    auto& picture = ui::MakeImage(tile, "Pit", Place{{0, 0}, {1, 1}, {}, {-16, -16}, {0.5f, 0.5f}}, Art().pits[pitId].texture);
    picture.raycastTarget = false;
}

}  // namespace

// A type other than Food is treated as the arena row, in both what is counted and what is painted.
engine::ui::UiRect& MakeSkinChoiceSection(GameObject& parent, SkinTypes type) {
    const bool food = type == SkinTypes::Food;
    const std::size_t count = food ? Art().foodSkins->size() : Art().pits.size();
    auto& window = kit::MakeWindow(parent, food ? "FoodSkins" : "PitSkins",
                                   Place::At({0, 0}, {}, SkinShopMetrics::kSection, {0.5f, 0.5f}));
    window.raycastTarget = false;
    GameObject& w = window.gameObject();
    auto& caption = ui::MakeLabel(w, "Caption", Place{{0, 1}, {1, 1}, {0, -14}, {-40, 36}, {0.5f, 1}}, food ? "FOOD" : "ARENA",
                                  28, TextAlignment::MiddleCenter, true);
    caption.color = kit::kCaption;

    // More choices than the row holds at full size share it at a smaller size.
    const float room = SkinShopMetrics::kSection.x - 40;
    // Counting at least one avoids a division by zero for an empty list; the loop below then makes
    // no tiles.
    const float n = static_cast<float>(std::max<std::size_t>(count, 1));
    // The gaps come off the room first and the tiles share what is left. In a room of 600, five
    // tiles could be 108.8 wide and are capped at 104, while six shrink to about 88.3.
    const float side = std::min(kChoiceSize, (room - (n - 1) * kChoiceGap) / n);
    const float rowWidth = n * side + (n - 1) * kChoiceGap;
    for (std::size_t id = 0; id < count; ++id) {
        // Tile centres are laid out symmetrically about the middle: five tiles of 104 make a row
        // 576 wide, with centres at -236, -118, 0, 118 and 236.
        const float x = -rowWidth * 0.5f + side * 0.5f + static_cast<float>(id) * (side + kChoiceGap);
        auto& tile = ui::MakeImage(w, std::string(food ? "Food-" : "Pit-") + std::to_string(id),
                                   Place::At({0.5f, 0}, {x, 24}, {side, side}, {0.5f, 0}), SpriteNamed("ui/panel"), kChoiceTileTint);
        GameObject& t = tile.gameObject();
        if (food) PaintFoodChoice(t, id, side);
        else PaintPitChoice(t, id);
        // The frame reaches 13 units past the tile on each side, one less than the gap, so it does
        // not touch the next tile. It covers the whole tile and must not take raycasts, or it
        // would get the presses meant for the button.
        auto& frame = ui::MakeImage(t, "SelectFrame", Place{{0, 0}, {1, 1}, {}, {26, 26}, {0.5f, 0.5f}},
                                    SpriteNamed("shop/select_frame"));
        frame.raycastTarget = false;

        auto& choice = t.AddComponent<Zendrik::SkinButtonController>();
        choice.skinType = type;
        choice.skinButtonID = static_cast<std::int32_t>(id);
        choice.buttonSelectFrame = frame.objectHandle();
        engine::Ref<Zendrik::SkinButtonController> self = &choice;
        // The pressed tile's controller is both the receiver and the argument. The ref is tested
        // first in case the controller no longer exists.
        t.AddComponent<engine::ui::Button>().onClick.Subscribe([self] {
            if (self) self->SelectButton(*self);
        });
    }
    return *w.GetComponent<engine::ui::UiRect>();
}

}  // namespace content
