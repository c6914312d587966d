/*
 * Shows one booster's name, price and owned count, rereading the count from the profile on Awake
 * and whenever the shop raises OnPurchaseItem.
 */
#include "shop/booster_shop_item.hpp"

#include <string>

#include "profile/profile_store.hpp"
#include "shop/booster_shop_manager.hpp"

namespace Zendrik {

namespace {
void SetLabel(const engine::Ref<engine::ui::TextLabel>& label, std::string text) {
    if (engine::ui::TextLabel* l = label.Get()) l->text = std::move(text);
}
}  // namespace

void BoosterShopItem::Awake() { UpdateItemStatus(); }

// The handler captures this, so OnDisable drops the connection.
void BoosterShopItem::OnEnable() {
    purchases_ = engine::EventConnection<>(BoosterShopManager::OnPurchaseItem, [this] { UpdateItemStatus(); });
}

void BoosterShopItem::UpdateItemStatus() {
    const std::int32_t before = itemInventoryCount;
    itemInventoryCount = ProfileStore::ReadInt(BoostersController::InventoryKey(static_cast<std::int32_t>(boosterType)), 0);
    SetLabel(itemNameUI, itemName);
    SetLabel(itemPriceUI, std::to_string(itemPrice));
    SetLabel(inventoryCountUI, "x" + std::to_string(itemInventoryCount));
    // The first fill never animates, and buying a different booster leaves this count equal, so
    // only the item whose count moved pops.
    if (shown_ && itemInventoryCount != before)
        if (engine::ui::Animator* pop = inventoryCountAnimator.Get()) pop->Play(kCountChangedState);
    shown_ = true;
}

}  // namespace Zendrik
