/*
 * Derives what one shop entry shows from the saved profile and its own price. Start builds the key
 * stem and does the first refresh; later refreshes come through ShopController::OnPurchaseItem
 * while the item is enabled. CheckItemStatus recomputes both flags from scratch, so PurchaseItem
 * can rely on isPurchased after a refresh.
 */
#include "shop/shop_item_controller.hpp"

#include "engine/ui/image.hpp"
#include "profile/profile_store.hpp"
#include "shop/shop_controller.hpp"

namespace Zendrik {

std::string_view EnumName(ShopItemController::ItemTypes type) {
    switch (type) {
    case ShopItemController::ItemTypes::Skin: return "Skin";
    }
    return "Unknown";
}

void ShopItemController::OnEnable() {
    // The callback captures this, so the connection is kept as a member and OnDisable resets it.
    purchaseListener_ = engine::EventConnection<>(ShopController::OnPurchaseItem, [this] { CheckItemStatus(); });
}

void ShopItemController::Start() {
    // The stem is cached here, so itemType and itemID must be final by now; a later change would
    // leave PurchaseFlagKey on the old id.
    itemPrefsKey = BuildPrefsKey();
    CheckItemStatus();
}

std::string ShopItemController::BuildPrefsKey() const {
    return std::string(EnumName(itemType)) + "_" + std::to_string(itemID);
}

std::string ShopItemController::PurchaseFlagKey() const {
    // A refresh raised before the item's first frame still reads the right flag.
    return (itemPrefsKey.empty() ? BuildPrefsKey() : itemPrefsKey) + "_IsPurchased";
}

void ShopItemController::CheckItemStatus() {
    // A missing flag reads as 0, meaning not bought. An item priced 0 counts as owned without a
    // flag, so tapping it selects it and skips the payment.
    isPurchased = ProfileStore::ReadInt(PurchaseFlagKey(), 0) == 1 || itemPrice == 0;
    isSelected = ShopController::SkinInUse() == itemID;

    if (engine::ui::TextLabel* name = itemNameUI.Get()) name->text = itemName;
    engine::ui::TextLabel* price = itemPriceUI.Get();
    if (price) price->text = std::to_string(itemPrice);

    // Skin 7 at price 500 without its flag shows "Buy", sprite 0 and "500". Once bought it shows
    // sprite 2 and "In Use" while selected, or sprite 1 and "Use" after another skin is chosen.
    std::size_t state = kForSaleSprite;
    const char* caption = "Buy";
    if (isPurchased) {
        state = isSelected ? kInUseSprite : kBoughtSprite;
        caption = isSelected ? "In Use" : "Use";
        if (price) price->text = kPurchasedText;
    }
    if (engine::GameObject* coin = buyBlockCoinIcon.Get()) coin->SetActive(!isPurchased);
    if (engine::ui::TextLabel* text = itemButtonTextUI.Get()) text->text = caption;
    // When buttonSprites is too short for the state, the image keeps its present sprite.
    if (engine::ui::Button* button = itemButtonUI.Get())
        if (auto* image = button->gameObject().GetComponent<engine::ui::Image>(); image && state < buttonSprites.size())
            image->sprite = buttonSprites[state];
}

}  // namespace Zendrik
