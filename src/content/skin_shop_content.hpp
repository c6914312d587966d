#pragma once
// The pieces of the skin shop screen: the card of a skin on sale and the sections of food and pit
// (field background) choices.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "shop/shop_controller.hpp"
#include "shop/skin_button_controller.hpp"

namespace content {

struct SkinOffer {
    std::string name;
    std::int32_t price = 0;
};

/// The name and price of every skin of a catalogue of `skinCount`, by skin id; the first is free.
std::vector<SkinOffer> SkinOffers(std::size_t skinCount);

/// A card selling skin `id` (head picture, name, price with the coin, state button) whose button
/// asks `shop` to buy or choose it. The card is anchored at the canvas's lower left for the layout.
engine::ui::UiRect& MakeSkinItemCard(engine::GameObject& parent, std::int32_t id, const SkinOffer& offer,
                                     engine::Ref<Zendrik::ShopController> shop);

/// A window with a caption and one selection button per food skin or per pit background.
engine::ui::UiRect& MakeSkinChoiceSection(engine::GameObject& parent, Zendrik::SkinButtonController::SkinTypes type);

/// Keeps a price and the coin icon before it centred together in their row, whatever the
/// price's width; with the coin hidden the text alone is centred.
class PriceTag : public engine::Component {
public:
    engine::Ref<engine::ui::UiRect> coin;
    engine::Ref<engine::ui::TextLabel> label;
    float gap = 6;

    void LateUpdate() override;
};

}  // namespace content
