#pragma once
// One snake skin on sale: shows its name, price and state ("Buy", "Use", "In Use") and refreshes
// itself after every purchase or selection in the shop.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/events.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text_label.hpp"

namespace Zendrik {

class ShopItemController : public engine::Component {
public:
    enum class ItemTypes : std::int32_t { Skin = 0 };

    /// Indexes of buttonSprites, one per state.
    static constexpr std::size_t kForSaleSprite = 0, kBoughtSprite = 1, kInUseSprite = 2;
    static constexpr const char* kPurchasedText = "<color=cyan>Purchased</color>";

    // Scene fields.
    ItemTypes itemType = ItemTypes::Skin;
    std::int32_t itemID = 0;
    std::int32_t itemPrice = 500;
    std::string itemName = "SkinItem-#";
    engine::Ref<engine::ui::TextLabel> itemNameUI;
    engine::Ref<engine::ui::TextLabel> itemPriceUI;
    /// The state button; the image on its object shows the state.
    engine::Ref<engine::ui::Button> itemButtonUI;
    engine::Ref<engine::ui::TextLabel> itemButtonTextUI;
    engine::ObjectHandle buyBlockCoinIcon;
    std::vector<engine::Sprite> buttonSprites;

    /// "Skin_7" for the skin with id 7: the stem of the item's purchase flag.
    std::string itemPrefsKey;
    bool isPurchased = false;
    bool isSelected = false;

    void OnEnable() override;
    void OnDisable() override { purchaseListener_.Reset(); }
    void Start() override;

    /// Rereads the item's state from the profile and shows it.
    void CheckItemStatus();
    /// The profile key of the purchase flag ("Skin_7_IsPurchased").
    std::string PurchaseFlagKey() const;

private:
    std::string BuildPrefsKey() const;
    engine::EventConnection<> purchaseListener_;
};

std::string_view EnumName(ShopItemController::ItemTypes type);

}  // namespace Zendrik
