#pragma once
// The skin shop's rules: the coin balance, buying and choosing snake skins, the preview of a
// tapped skin, the way back to the menu and the hidden coin grant. One per "Skins" scene.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/events.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/text_label.hpp"

namespace Zendrik {

class ShopItemController;

class ShopController : public engine::Component {
public:
    using PurchaseItemAction = engine::Event<>;
    /// Raised after a skin was bought or chosen; every item of the shop refreshes on it.
    static inline PurchaseItemAction OnPurchaseItem;

    /// CheatClick calls that make one grant.
    static constexpr std::int32_t kCheatClicksPerGrant = 6;
    static constexpr std::int32_t kCheatGrant = 5000;

    // Scene fields.
    engine::Ref<engine::ui::TextLabel> playerCoinsUI;
    engine::ObjectHandle demoSnake;

    std::int32_t playerCoins = 0;
    std::int32_t cheatClickCounter = 0;

    void Awake() override;

    /// Bound to each item's button with that item: previews its skin, then chooses it when owned,
    /// buys it when the balance allows, or refuses.
    void PurchaseItem(ShopItemController& itemDetail);
    /// Dresses the preview snake in that skin.
    void PreviewSelectedSnake(std::int32_t skinID);
    /// Rereads the balance and shows it.
    void UpdatePlayerCoinsUI();
    /// Bound to a control of the scene: the sixth call in a row grants coins and reloads the shop.
    void CheatClick();
    /// Bound to the back button: the menu, at once.
    void LoadMenu();

    /// The balance after paying `price`, held within the int32 range whatever the stored balance.
    static std::int32_t BalanceAfter(std::int32_t coins, std::int32_t price);
    /// The stored "SelectedSkinID", or 0 when it names no skin of the catalogue (an odd profile),
    /// which is the skin the snake then wears.
    static std::int32_t SkinInUse();
};

}  // namespace Zendrik
