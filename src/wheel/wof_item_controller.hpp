#pragma once
// One slot of the wheel: shows the icon and amount of the prize type it carries.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"
#include "wheel/wof_controller.hpp"

namespace Zendrik {

class WofItemController : public engine::Component {
public:
    // Scene fields.
    WofController::WheelItemTypes itemType = WofController::WheelItemTypes::NoPrize;
    std::int32_t itemID = 0;  // the slot's number, for people reading the scene; nothing reads it
    engine::Ref<engine::ui::Image> itemIconUI;
    engine::Ref<engine::ui::TextLabel> itemValueUI;
    WofController::WheelItemData itemData;

    void Start() override { UpdateItemState(); }

    /// Takes its type's data from the wheel and shows its icon and "x<amount>".
    void UpdateItemState();
};

}  // namespace Zendrik
