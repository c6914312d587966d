/*
 * Fills a wheel slot's widgets from the wheel's table of prizes.
 */
#include "wheel/wof_item_controller.hpp"

#include <string>

namespace Zendrik {

void WofItemController::UpdateItemState() {
    const WofController* wheel = WofController::instance;
    // With no wheel registered, the slot keeps whatever it showed before.
    if (!wheel) return;
    itemData = wheel->GetItemDataByType(itemType);
    if (engine::ui::Image* icon = itemIconUI.Get()) icon->sprite = itemData.wheelItemIcon;
    if (engine::ui::TextLabel* value = itemValueUI.Get()) value->text = "x" + std::to_string(itemData.wheelItemValue);
}

}  // namespace Zendrik
