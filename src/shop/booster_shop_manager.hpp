#pragma once
// The booster shop's till: shows the coin balance and sells one booster at a time, taking the
// coins and adding the booster to the saved inventory that the in-match buttons spend.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/events.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/animator.hpp"
#include "engine/ui/text_label.hpp"

namespace Zendrik {

class BoosterShopItem;

class BoosterShopManager : public engine::Component {
public:
    using PurchaseItemAction = engine::Event<>;
    /// Raised after every purchase, once the new count is saved; every enabled item rereads it.
    static inline PurchaseItemAction OnPurchaseItem;

    /// Sound ids: a purchase went through / the coins did not suffice.
    static constexpr int kPurchasedSfx = 11;
    static constexpr int kRefusedSfx = 12;
    /// The state of `balanceAnimator` played when a purchase is refused.
    static constexpr const char* kRefusedState = "Refused";

    /// The balance as last shown.
    std::int32_t playerBalance = 0;

    // Scene fields.
    engine::Ref<engine::ui::TextLabel> playerBalanceUI;
    /// Optional: shakes the balance when the coins do not suffice.
    engine::Ref<engine::ui::Animator> balanceAnimator;

    void Awake() override { playerBalance = GetPlayerBalance(); }

    /// The saved coin balance, shown with digit groups ("12,345") and returned.
    std::int32_t GetPlayerBalance();
    /// Bound to each item's buy button: sells one of that booster if the coins suffice.
    void PurchaseItem(BoosterShopItem& itemDetail);
    /// Bound to the back button: the menu, at once.
    void LoadMenu();
};

}  // namespace Zendrik
