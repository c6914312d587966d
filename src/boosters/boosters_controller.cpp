/*
 * Runs the timed boosters of a match. An activation raises a class-wide flag and starts a
 * coroutine, which spends the time frame by frame, shows it on the booster's button and leads to
 * the flag being cleared. Refresh allows one countdown per booster at a time. Unzoom ends
 * differently: its flag stays up, and boosters are held back, until the camera has returned. The
 * saved counts are separate: they live in the profile, can be raised without a controller, and are
 * spent by the button rather than here.
 */
#include "boosters/boosters_controller.hpp"

#include "boosters/booster_button_controller.hpp"
#include "effects/camera_controller.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "match/game_controller.hpp"
#include "match/snake.hpp"
#include "profile/profile_store.hpp"

namespace Zendrik {

using engine::GameObject;

std::string_view EnumName(BoostersController::BoosterTypes type) {
    switch (type) {
    case BoostersController::BoosterTypes::Unzoom: return "Unzoom";
    case BoostersController::BoosterTypes::Magnet: return "Magnet";
    case BoostersController::BoosterTypes::ScoreMultiplier: return "ScoreMultiplier";
    case BoostersController::BoosterTypes::ExtraSpeed: return "ExtraSpeed";
    }
    // Reached only by a value cast from an integer outside the named ones.
    return "Unknown";
}

namespace {
// Looked up at each use rather than kept, since the player may be gone when a countdown ends.
// Callers must test for null.
Snake* PlayerSnake() {
    GameObject* player = GameController::GetMainPlayer();
    return player ? player->GetComponent<Snake>() : nullptr;
}
}  // namespace

void BoostersController::Awake() {
    instance = this;
    // A booster left running in the previous match must not carry over into this one.
    canUseBoosters = true;
    // Static flags outlive the scene. One left up would make Refresh report a running booster, so
    // no countdown would start and nothing would ever clear it.
    isUnzoomBoosterEnabled = false;
    isMagnetBoosterEnabled = false;
    isScoreMultiplierBoosterEnabled = false;
    isExtraSpeedBoosterEnabled = false;
}

void BoostersController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void BoostersController::Update() { HandleDeveloperKeys(); }

void BoostersController::HandleDeveloperKeys() {
    if (!engine::Application::isEditor()) return;
    using engine::Input;
    using engine::KeyCode;
    // U, I, O and P add three boosters of ids 0 to 3 in that order.
    if (Input::GetKeyDown(KeyCode::U)) IncreaseBoosterAmountByType(0, 3);
    if (Input::GetKeyDown(KeyCode::I)) IncreaseBoosterAmountByType(1, 3);
    if (Input::GetKeyDown(KeyCode::O)) IncreaseBoosterAmountByType(2, 3);
    if (Input::GetKeyDown(KeyCode::P)) IncreaseBoosterAmountByType(3, 3);
}

void BoostersController::ActivateBoosterIngame(std::int32_t boosterID) {
    // This check guards the array index and the cast below; 4 is already out of range.
    // canUseBoosters is not tested here: the button tests it before spending, and another caller
    // would have to do the same.
    if (boosterID < 0 || boosterID >= kBoosterCount) {
        engine::Log("Booster [#{0}] is not a booster id; nothing is activated", boosterID);
        return;
    }
    // The line names the type of the button at that index, as the scene set it.
    BoosterTypes named = static_cast<BoosterTypes>(boosterID);
    if (GameObject* button = availableIngameBoosterButtons[static_cast<std::size_t>(boosterID)].Get())
        if (auto* b = button->GetComponent<BoosterButtonController>()) named = b->boosterID;
    engine::Log("Booster [#{0}] is activated ==> {1}", boosterID, named);
    // The id picks the effect, even if the button at that index is set to another type; that type
    // appears only in the log line.
    switch (static_cast<BoosterTypes>(boosterID)) {
    case BoosterTypes::Unzoom: UnzoomGameCamera(); break;
    case BoosterTypes::Magnet: EnableMagnetEffect(); break;
    case BoosterTypes::ScoreMultiplier: EnableScoreMultiplierBooster(); break;
    case BoosterTypes::ExtraSpeed: EnableExtraSpeedBooster(); break;
    }
}

bool BoostersController::Refresh(bool& enabled, float& remaining, float maxTime) {
    // The time is restored in full, not added up: a second activation with 4 of 10 seconds left
    // gives 10, not 14. The time is set before the flag is tested so that a running countdown gets
    // it too.
    remaining = maxTime;
    if (enabled) return false;
    enabled = true;
    return true;
}

void BoostersController::UnzoomGameCamera() {
    if (Refresh(isUnzoomBoosterEnabled, unzoomBoosterRemainingTime, unzoomBoosterMaxTime)) StartCoroutine(PerformUnzoomCo());
}

void BoostersController::EnableMagnetEffect() {
    if (Refresh(isMagnetBoosterEnabled, magnetBoosterRemainingTime, magnetBoosterMaxTime))
        StartCoroutine(EnableMagnetEffectCo());
}

void BoostersController::EnableScoreMultiplierBooster() {
    if (Refresh(isScoreMultiplierBoosterEnabled, scoreMultiplierBoosterRemainingTime, scoreMultiplierBoosterMaxTime))
        StartCoroutine(EnableScoreMultiplierBoosterCo());
}

void BoostersController::EnableExtraSpeedBooster() {
    if (Refresh(isExtraSpeedBoosterEnabled, extraSpeedBoosterRemainingTime, extraSpeedBoosterMaxTime))
        StartCoroutine(EnableExtraSpeedBoosterCo());
}

void BoostersController::ShowRemaining(BoosterTypes type, float fraction) {
    // The type's number is the button's index. A missing button only loses the display; the
    // countdown goes on.
    if (GameObject* button = availableIngameBoosterButtons[static_cast<std::size_t>(type)].Get())
        if (auto* b = button->GetComponent<BoosterButtonController>())
            if (engine::ui::Image* fill = b->boosterFillUI.Get()) fill->SetFillAmount(fraction);
}

bool BoostersController::CountDown(BoosterTypes type, float& remaining, float maxTime) {
    // Tested before the frame's time is taken off, so the step that crosses zero still returns
    // true and the booster ends one frame later: 0.01 left minus a 0.016 frame gives -0.006, and
    // the next call returns false.
    if (remaining <= 0) return false;
    remaining -= engine::Time::deltaTime();
    ShowRemaining(type, remaining / maxTime);
    return true;
}

// The remaining times are class-wide and re-read at every step, so an activation while a countdown
// runs simply lengthens that countdown.
engine::Coroutine BoostersController::PerformUnzoomCo() {
    // Needed only once per countdown: a repeat activation lengthens this loop without entering the
    // coroutine again, so the camera is not told to unzoom twice.
    if (CameraController::instance) CameraController::instance->StartUnzoom();
    while (CountDown(BoosterTypes::Unzoom, unzoomBoosterRemainingTime, unzoomBoosterMaxTime)) co_await engine::NextFrame();
    // The wind-down: the camera needs two seconds to come back, and no button may start anything
    // until it has, so a new unzoom never begins from a half-returned view.
    canUseBoosters = false;
    if (CameraController::instance) CameraController::instance->EndUnzoom();
    // The call goes by name, so the string must match the method listed in ENGINE_CALLS; rename
    // them together. Until it runs, the unzoom flag stays up and Refresh refuses a second
    // sequence.
    Invoke("EndUnzoomBoosterFlag", 2.0f);
}

engine::Coroutine BoostersController::EnableMagnetEffectCo() {
    if (Snake* snake = PlayerSnake()) snake->EnableMagnetCircle(true);
    while (CountDown(BoosterTypes::Magnet, magnetBoosterRemainingTime, magnetBoosterMaxTime)) co_await engine::NextFrame();
    // The snake is fetched again because the one from the start may no longer exist after the
    // wait.
    if (Snake* snake = PlayerSnake()) snake->EnableMagnetCircle(false);
    // No co_await lies between the last CountDown and this line, so an activation either comes in
    // time to lengthen the countdown or finds the flag down and starts a new one.
    isMagnetBoosterEnabled = false;
}

engine::Coroutine BoostersController::EnableScoreMultiplierBoosterCo() {
    // There is nothing to switch on: the flag raised by Refresh already makes GetScoreMultiplier
    // return 2, until it is cleared below.
    while (CountDown(BoosterTypes::ScoreMultiplier, scoreMultiplierBoosterRemainingTime, scoreMultiplierBoosterMaxTime))
        co_await engine::NextFrame();
    isScoreMultiplierBoosterEnabled = false;
}

engine::Coroutine BoostersController::EnableExtraSpeedBoosterCo() {
    // Here too the flag is the whole effect: GetExtraSpeed returns 1.5 while it is up.
    while (CountDown(BoosterTypes::ExtraSpeed, extraSpeedBoosterRemainingTime, extraSpeedBoosterMaxTime))
        co_await engine::NextFrame();
    isExtraSpeedBoosterEnabled = false;
}

void BoostersController::EndUnzoomBoosterFlag() {
    // Lifts the hold on all boosters, not just unzoom, and lets Refresh start a new unzoom.
    canUseBoosters = true;
    isUnzoomBoosterEnabled = false;
}

void BoostersController::DisplayInitialBoostersAtStart() {
    if (GameObject* group = ingameBoostersParent.Get()) group->SetActive(true);
}

std::string BoostersController::InventoryKey(std::int32_t boosterID) {
    // Saved profiles hold counts under this exact text, so changing it would leave existing counts
    // unread.
    return "AvailableBoosterByID" + std::to_string(boosterID);
}

// With 2 saved and an amount of -5 the sum is -3, so 0 is written over it.
void BoostersController::IncreaseBoosterAmountByType(std::int32_t boosterID, std::int32_t amount) {
    // An owned count never goes below zero, whatever a caller passes.
    if (ProfileStore::AddInt(InventoryKey(boosterID), amount) < 0) ProfileStore::WriteInt(InventoryKey(boosterID), 0);
    engine::Log("BoosterID #{0} amount increased by {1}", boosterID, amount);
    // Must follow the writes, because listening buttons reread the count from the profile.
    OnBoosterAmountUpdateAction.Raise();  // a no-op while no button listens
}

}  // namespace Zendrik
