/*
 * Sells boosters against the saved coin balance. PurchaseItem checks the coins, then the room in
 * the inventory, and only then writes both values as a group. Raising OnPurchaseItem afterwards
 * makes the enabled items reread their counts, which the next purchase starts from.
 */
#include "shop/booster_shop_manager.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/number_format.hpp"
#include "engine/core/runtime.hpp"
#include "match/sound.hpp"
#include "profile/profile_store.hpp"
#include "shop/booster_shop_item.hpp"

namespace Zendrik {

namespace {

std::int32_t Id(BoostersController::BoosterTypes type) { return static_cast<std::int32_t>(type); }

}  // namespace

// Reading also refreshes the label, so each purchase attempt updates the shown balance even if it
// is then refused.
std::int32_t BoosterShopManager::GetPlayerBalance() {
    const std::int32_t balance = ProfileStore::ReadInt("PlayerCoins", 0);
    if (engine::ui::TextLabel* label = playerBalanceUI.Get()) label->text = engine::GroupedDigits(balance);
    return balance;
}

void BoosterShopManager::PurchaseItem(BoosterShopItem& item) {
    engine::Log(std::string("Purchase command received: ItemName: ") + item.itemName + "\r\nItemType: " +
                std::string(EnumName(item.boosterType)) + "\r\nItemID: " + std::to_string(Id(item.boosterType)) +
                "\r\nItemPrice: " + std::to_string(item.itemPrice) + "\r\nItemInventory: " +
                std::to_string(item.itemInventoryCount) + "\r\n");

    const std::int32_t balance = GetPlayerBalance();
    // A balance equal to the price is enough: 100 coins buy an item costing 100 and leave 0.
    if (balance < item.itemPrice) {
        engine::Log("Not enough coin to purchase this item.");
        sound::PlaySfx(kRefusedSfx, 1.0f);
        if (engine::ui::Animator* shake = balanceAnimator.Get()) shake->Play(kRefusedState);
        return;
    }

    // A saturating sum that comes back unchanged means the count cannot grow, which is how the
    // limit is detected.
    const std::int32_t newCount = ProfileStore::SaturatingSum(item.itemInventoryCount, 1);
    if (newCount == item.itemInventoryCount) {
        // The count is at its limit: the coins would buy nothing.
        engine::Log("The inventory holds no more of this item.");
        sound::PlaySfx(kRefusedSfx, 1.0f);
        return;
    }

    sound::PlaySfx(kPurchasedSfx, 1.0f);
    {
        // The coins and the booster are saved as one record: a purchase cut short by a crash
        // neither takes the coins for nothing nor hands out a free booster.
        ProfileStore::Group purchase;
        // The price is widened to 64 bits before it is negated, so the negation cannot overflow.
        ProfileStore::WriteInt("PlayerCoins", ProfileStore::SaturatingSum(ProfileStore::ReadInt("PlayerCoins", 0), -std::int64_t{item.itemPrice}));
        // Has to follow the write, because GetPlayerBalance reads the stored coins again for the
        // label.
        playerBalance = GetPlayerBalance();
        ProfileStore::WriteInt(BoostersController::InventoryKey(Id(item.boosterType)), newCount);
    }
    // Raised after the group's scope has closed, so listeners run once the purchase is complete.
    OnPurchaseItem.Raise();
    engine::Log("Item is purchased. Now inventory count: {0} / {1}", item.itemName, newCount);
}

void BoosterShopManager::LoadMenu() { gameObject().runtime().LoadScene("Menu"); }

}  // namespace Zendrik
