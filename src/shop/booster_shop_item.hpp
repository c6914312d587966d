#pragma once
// One booster on sale: its name, price and how many the player owns, kept current after every
// purchase in the shop.
#include <cstdint>
#include <string>

#include "boosters/boosters_controller.hpp"
#include "engine/core/component.hpp"
#include "engine/core/events.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/animator.hpp"
#include "engine/ui/text_label.hpp"

namespace Zendrik {

class BoosterShopItem : public engine::Component {
public:
    /// The state of `inventoryCountAnimator` played when the owned count changes.
    static constexpr const char* kCountChangedState = "CountChanged";

    // Scene fields.
    BoostersController::BoosterTypes boosterType = BoostersController::BoosterTypes::Unzoom;
    std::int32_t itemPrice = 0;
    std::string itemName;
    engine::Ref<engine::ui::TextLabel> itemNameUI;
    engine::Ref<engine::ui::TextLabel> itemPriceUI;
    engine::Ref<engine::ui::TextLabel> inventoryCountUI;
    /// Optional: pops the count when it changes.
    engine::Ref<engine::ui::Animator> inventoryCountAnimator;

    /// The owned count as last read from the profile.
    std::int32_t itemInventoryCount = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { purchases_.Reset(); }

    /// Rereads the owned count and refreshes the name, price and count labels.
    void UpdateItemStatus();

private:
    engine::EventConnection<> purchases_;
    bool shown_ = false;  // the count has been shown once, so a later change is news
};

}  // namespace Zendrik
