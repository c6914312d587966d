/*
 * Handles taps in the skin shop by turning them into profile writes and screen updates. The saved
 * profile is the source of truth; playerCoins is a copy that UpdatePlayerCoinsUI reloads, and
 * PurchaseItem decides on that copy, so a coin change has to be followed by a reload. After
 * writing the selection, PurchaseItem raises OnPurchaseItem, and the listening items reread their
 * state and ask SkinInUse which skin counts as chosen.
 */
#include "shop/shop_controller.hpp"

#include <string>

#include "audio/sfx_player.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "profile/profile_store.hpp"
#include "shop/demo_snake.hpp"
#include "shop/shop_item_controller.hpp"
#include "shop/skin_manager.hpp"

namespace Zendrik {

namespace {

constexpr int kSelectSfx = 10;
constexpr int kPurchaseSfx = 11;
constexpr int kRefusalSfx = 12;
constexpr int kGrantSfx = 8;

void PlaySfx(int id) {
    if (SfxPlayer::instance) SfxPlayer::instance->PlaySfx(id, 1.0f);
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

void ShopController::Awake() {
    engine::Time::SetTimeScale(1);
    engine::Application::SetTargetFrameRate(60);
    cheatClickCounter = 0;
    UpdatePlayerCoinsUI();
}

std::int32_t ShopController::BalanceAfter(std::int32_t coins, std::int32_t price) {
    // The price is widened before it is negated, because the lowest int32 has no positive
    // counterpart in 32 bits. With 700 coins and a price of 500 the result is 200.
    return ProfileStore::SaturatingSum(coins, -std::int64_t{price});
}

std::int32_t ShopController::SkinInUse() {
    const std::int32_t id = ProfileStore::ReadInt("SelectedSkinID", 0);
    // Without a catalogue in the scene there is nothing to check the id against.
    if (SkinManager::totalAvailableSkins <= 0) return id;
    // With 12 skins the ids 0 to 11 pass, while 12 or -1 falls back to 0.
    return id >= 0 && id < SkinManager::totalAvailableSkins ? id : 0;
}

void ShopController::PurchaseItem(ShopItemController& item) {
    const std::string_view type = EnumName(item.itemType);
    engine::Log("Purchase command received: ItemName: " + item.itemName + "\r\nItemType: " + std::string(type) +
                "\r\nItemID: " + std::to_string(item.itemID) + "\r\nItemPrice: " + std::to_string(item.itemPrice) +
                "\r\nPlayerCoins: " + std::to_string(playerCoins) + "\r\nItemIsPurchased: " + TrueFalse(item.isPurchased) +
                "\r\nItemIsSelected: " + TrueFalse(item.isSelected));

    // The tapped skin is shown whether or not it can be had.
    PreviewSelectedSnake(item.itemID);

    if (item.isPurchased) {
        engine::Log("Item is Selected: " + item.itemName);
        // For the Skin type this builds "SelectedSkinID", the key SkinInUse reads. It is written
        // before the event, because the listening items reread it during the raise.
        ProfileStore::WriteInt("Selected" + std::string(type) + "ID", item.itemID);
        OnPurchaseItem.Raise();
        PlaySfx(kSelectSfx);
        return;
    }

    if (playerCoins >= item.itemPrice) {
        engine::Log("Item is purchased: " + item.itemName);
        {
            // The flag, the selection and the payment reach the saved profile together or not at all.
            ProfileStore::Group purchase;
            ProfileStore::WriteInt(item.PurchaseFlagKey(), 1);
            ProfileStore::WriteInt("SelectedSkinID", item.itemID);
            PlaySfx(kPurchaseSfx);
            // The flag and the selection must be written by now, since the items read both while
            // refreshing. They do not read the coins, so the payment can follow.
            OnPurchaseItem.Raise();
            // playerCoins still holds the balance from before the purchase, as it is reloaded
            // after the group has closed.
            ProfileStore::WriteInt("PlayerCoins", BalanceAfter(playerCoins, item.itemPrice));
        }
        UpdatePlayerCoinsUI();
        return;
    }

    engine::Log("Not enough coin to purchase this item.");
    PlaySfx(kRefusalSfx);
}

void ShopController::PreviewSelectedSnake(std::int32_t skinID) {
    if (engine::GameObject* o = demoSnake.Get())
        if (DemoSnake* snake = o->GetComponent<DemoSnake>()) snake->PreviewSkin(skinID);
}

void ShopController::UpdatePlayerCoinsUI() {
    // A profile without the key counts as 0 coins. The copy is refreshed even when the scene has
    // no label.
    playerCoins = ProfileStore::ReadInt("PlayerCoins", 0);
    if (engine::ui::TextLabel* label = playerCoinsUI.Get()) label->text = std::to_string(playerCoins);
}

void ShopController::CheatClick() {
    cheatClickCounter += 1;
    // Calls one to five end here; the sixth goes on to the grant and starts the count again.
    if (cheatClickCounter < kCheatClicksPerGrant) return;
    PlaySfx(kGrantSfx);
    cheatClickCounter = 0;
    ProfileStore::AddInt("PlayerCoins", kCheatGrant);  // stops at the int32 limit
    engine::Runtime& rt = engine::Runtime::Current();
    // Reloading the active scene brings a new Awake, which reads the raised balance into
    // playerCoins and the label.
    rt.LoadScene(rt.activeSceneName());
}

void ShopController::LoadMenu() { engine::Runtime::Current().LoadScene("Menu"); }

}  // namespace Zendrik
