/*
 * Ties one booster's saved count to its button: reads the count from the profile, shows it, and
 * lowers it by one on use. The pad goes through the button's own Press, so it takes the same path
 * as a click. While enabled, the button also listens for inventory changes and rereads its count.
 */
#include "boosters/booster_button_controller.hpp"

#include <string>

#include "engine/input/input.hpp"
#include "match/pad_controls.hpp"
#include "match/sound.hpp"
#include "profile/profile_store.hpp"

namespace Zendrik {

namespace {
std::int32_t Id(BoostersController::BoosterTypes type) { return static_cast<std::int32_t>(type); }
}  // namespace

void BoosterButtonController::OnEnable() {
    amountUpdates_ = engine::EventConnection<>(BoostersController::OnBoosterAmountUpdateAction, [this] { UpdateBoosterStatus(); });
}

void BoosterButtonController::UseThisBooster() {
    if (!BoostersController::canUseBoosters) return;
    // A press that reaches here with nothing saved (a stale click) must not hand out a free booster.
    if (availableAmount <= 0) return;
    // Spending comes before starting, because the refresh inside ConsumeBooster clears the fill
    // image that the countdown then draws on.
    sound::PlaySfx(3, 1.0f);
    ConsumeBooster();
    if (BoostersController::instance) BoostersController::instance->ActivateBoosterIngame(Id(boosterID));
}

void BoosterButtonController::Update() {
    const engine::PadButton padButton = PadButtonForBooster(static_cast<std::int32_t>(boosterID));
    if (!engine::Input::Pad().ButtonDown(padButton)) return;
    if (engine::ui::Button* button = buttonReference.Get()) button->Press();
}

void BoosterButtonController::UpdateBoosterStatus() {
    availableAmount = ProfileStore::ReadInt(BoostersController::InventoryKey(Id(boosterID)), 0);
    if (engine::ui::TextLabel* label = amountUI.Get()) label->text = std::to_string(availableAmount);
    // If this booster's countdown is running, its next step draws the fill again.
    if (engine::ui::Image* fill = boosterFillUI.Get()) fill->SetFillAmount(0);
    const bool usable = availableAmount > 0;
    MakeInteractable(usable);
    if (engine::ui::CanvasGroup* icon = boosterIconCanvasGroup.Get()) icon->alpha = usable ? 1.0f : kUnavailableIconAlpha;
}

void BoosterButtonController::ConsumeBooster() {
    const std::int32_t before = availableAmount;
    // A count of 3 becomes 2; 1 becomes 0 and disables the button; 0 stays 0, so a negative count
    // is never saved.
    availableAmount = before > 0 ? before - 1 : 0;
    if (before == 1) MakeInteractable(false);
    ProfileStore::WriteInt(BoostersController::InventoryKey(Id(boosterID)), availableAmount);
    UpdateBoosterStatus();
}

void BoosterButtonController::MakeInteractable(bool state) {
    if (engine::ui::Button* button = buttonReference.Get()) button->interactable = state;
}

void BoosterButtonController::RunTimerUI(float remTime, float maxTime) {
    // With 4 of 10 seconds left the fill is 0.4; a maximum of zero shows empty instead of dividing
    // by zero.
    if (engine::ui::Image* fill = boosterFillUI.Get()) fill->SetFillAmount(maxTime > 0 ? remTime / maxTime : 0);
}

}  // namespace Zendrik
