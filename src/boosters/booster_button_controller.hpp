#pragma once
// One in-match booster button: shows how many of its booster are saved, spends one when pressed
// and starts the effect; its fill image shows the running effect's remaining time.
#include <cstdint>

#include "boosters/boosters_controller.hpp"
#include "engine/core/events.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"

namespace Zendrik {

class BoosterButtonController : public engine::Component {
public:
    static constexpr float kUnavailableIconAlpha = 0.3f;

    BoostersController::BoosterTypes boosterID = BoostersController::BoosterTypes::Unzoom;
    std::int32_t availableAmount = 0;
    engine::Ref<engine::ui::Button> buttonReference;
    engine::Ref<engine::ui::CanvasGroup> parentCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> boosterIconCanvasGroup;
    engine::Ref<engine::ui::TextLabel> amountUI;
    /// Written by the booster's countdown while it runs.
    engine::Ref<engine::ui::Image> boosterFillUI;

    void Awake() override { UpdateBoosterStatus(); }
    void OnEnable() override;
    void OnDisable() override { amountUpdates_.Reset(); }
    /// The booster's pad button presses this button, as a tap on it would.
    void Update() override;

    /// Bound to the button's click: spends one booster and starts it, unless boosters are held back.
    void UseThisBooster();
    /// Rereads the saved count and shows it; an empty stock greys the button out.
    void UpdateBoosterStatus();
    void ConsumeBooster();
    void MakeInteractable(bool state);
    void RunTimerUI(float remTime, float maxTime);

private:
    engine::EventConnection<> amountUpdates_;
};

}  // namespace Zendrik
