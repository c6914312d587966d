/*
 * Runs the prize wheel from the free-spin test to the payment. CheckFreeSpinCondition compares the
 * clock with the stored spin time and unlocks SpinTheWheel, which draws the slot first and then
 * plays an animation that merely leads to it. StopTheWheel and its coroutine turn the wheel to
 * that slot, and DisplaySpinResult shows and grants the prize. prizePending_ marks a drawn but
 * unpaid prize, so SettleInterruptedSpin can pay when the wheel is disabled or destroyed midway. A
 * slot's index in wheelItems fixes both its angle and its prize.
 */
#include "wheel/wof_controller.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <regex>
#include <utility>

#include "audio/sfx_player.hpp"
#include "boosters/boosters_controller.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui_rect.hpp"
#include "profile/profile_store.hpp"
#include "wheel/wof_item_controller.hpp"

namespace Zendrik {

using engine::GameObject;
using WheelItemTypes = WofController::WheelItemTypes;

namespace {

// Holds seconds counted from baseTime; 0 means that no spin has been made.
constexpr const char* kLastSpinKey = "LastSpinTime";
constexpr const char* kCoinsKey = "PlayerCoins";
constexpr const char* kNotReadyPrefix = "NEXT SPIN IN   ";
constexpr int kClickSfx = 10;
constexpr int kTickSfx = 2;
constexpr int kPrizeSfx = 13;

void PlaySfx(int id) {
    if (SfxPlayer* sfx = SfxPlayer::instance) sfx->PlaySfx(id, 1.0f);
}

void SetVisible(const engine::ObjectHandle& object, bool visible) {
    if (GameObject* o = object.Get()) o->SetActive(visible);
}

bool IsBooster(WheelItemTypes type) {
    // The range test needs the booster types to be declared in one unbroken run. A new type placed
    // between the two ends would be paid as a booster.
    return type >= WheelItemTypes::UnzoomBooster_1x && type <= WheelItemTypes::ExtraSpeedMultiplier_1x;
}

bool IsCoins(WheelItemTypes type) {
    // The coin types need the same unbroken run. For a type outside both ranges GrantPrize stores
    // nothing.
    return type >= WheelItemTypes::CoinPrize_100x && type <= WheelItemTypes::CoinPrize_1000x;
}

/// The angle that brings `slot` under the pointer.
float TargetAngle(std::int32_t slot) {
    const float angle = static_cast<float>(slot) * -WofController::kSlotAngle;
    return angle == 0 ? 0.0f : angle;  // slot 0 gives −0, which would log as "-0"
}

}  // namespace

std::string_view EnumName(WheelItemTypes type) {
    switch (type) {
    case WheelItemTypes::UnzoomBooster_1x: return "UnzoomBooster_1x";
    case WheelItemTypes::MagnetBooster_1x: return "MagnetBooster_1x";
    case WheelItemTypes::ScoreMultiplierBooster_1x: return "ScoreMultiplierBooster_1x";
    case WheelItemTypes::ExtraSpeedMultiplier_1x: return "ExtraSpeedMultiplier_1x";
    case WheelItemTypes::CoinPrize_100x: return "CoinPrize_100x";
    case WheelItemTypes::CoinPrize_250x: return "CoinPrize_250x";
    case WheelItemTypes::CoinPrize_1000x: return "CoinPrize_1000x";
    case WheelItemTypes::NoPrize: return "NoPrize";
    }
    return "Unknown";
}

engine::WallClock::TimePoint WofController::BaseTime() {
    using namespace std::chrono;
    // This is 08:00 UTC on 1 January 1970, so a time measured from here equals its Unix seconds
    // less 28800: 1000000 becomes 971200.
    return sys_days{year{1970} / January / 1} + hours{8};
}

// ---------------------------------------------------------------- lifecycle

void WofController::Awake() {
    instance = this;
    // Spinning stays locked until CheckFreeSpinCondition is called, which Awake does not do
    // itself.
    canSpinTheWheel = false;
    // SlotType answers NoPrize for -1, so no prize is tied to a wheel that has not been spun.
    spinResult = -1;
    SetVisible(ResultPanel, false);
    selectedItemData = {};
    // A new profile gets the value 0, which CheckFreeSpinCondition takes as leave to spin at once.
    if (!ProfileStore::Contains(kLastSpinKey)) {
        ProfileStore::WriteInt(kLastSpinKey, 0);
        engine::Log("Initial timestamp is saved: {0}", ProfileStore::ReadInt(kLastSpinKey, 0));
    }
    CollectWheelItems();
}

void WofController::OnDisable() { SettleInterruptedSpin(); }

void WofController::Update() {
    // The key takes the same path as the button, including the canSpinTheWheel test.
    if (engine::Application::isEditor() && engine::Input::GetKeyDown(engine::KeyCode::W)) SpinTheWheel();
}

void WofController::OnDestroy() {
    // Quitting mid-spin skips OnDisable; the prize is still owed.
    SettleInterruptedSpin();
    if (instance == this) instance = nullptr;
}

void WofController::CollectWheelItems() {
    std::vector<std::pair<std::string, GameObject*>> keyed;
    for (GameObject* o : gameObject().runtime().FindGameObjectsWithTag("WheelItem"))
        keyed.emplace_back(NaturalOrderKey(o->name), o);
    // The place in this order becomes the slot number, so the objects' names must follow their
    // layout on the wheel. Equal keys keep the order in which they were found.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    wheelItems.clear();
    for (const auto& [key, o] : keyed) wheelItems.push_back(o->handle());
}

std::string WofController::NaturalOrderKey(std::string_view name) {
    static const std::regex kDigits("\\d+");
    std::string key;
    const char* rest = name.data();
    const char* const end = name.data() + name.size();
    for (std::cregex_iterator it(name.data(), end, kDigits), done; it != done; ++it) {
        const std::cmatch& run = *it;
        key.append(rest, run[0].first);
        // Digit runs are padded to four places, so "Slot 2" becomes "Slot 0002" and sorts before
        // "Slot 0010"; as plain text "Slot 10" would come first. Longer runs stay as they are, so
        // numeric order holds up to 9999.
        if (run.length() < 4) key.append(static_cast<std::size_t>(4 - run.length()), '0');
        key.append(run[0].first, run[0].second);
        rest = run[0].second;
    }
    // Adds what follows the last number, or the whole name if it has no digits.
    key.append(rest, end);
    return key;
}

// ---------------------------------------------------------------- free spin

std::int32_t WofController::SecondsSinceBase(engine::WallClock::TimePoint now) const {
    // duration_cast truncates toward zero; a clock past 2038 would not fit in 32 bits.
    const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(now - baseTime).count();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::string WofController::FormatDuration(std::int64_t seconds) {
    // A wait that is already over shows as 00:00:00 and not as negative parts.
    seconds = std::max<std::int64_t>(seconds, 0);
    char text[32];
    // 3725 seconds give 01:02:05. Hours are not wrapped into days, so 90000 seconds give 25:00:00.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

void WofController::CheckFreeSpinCondition() {
    currentTime = SecondsSinceBase(engine::WallClock::Now());
    engine::Log("Current time: " + std::to_string(currentTime));
    std::int32_t lastSpin = ProfileStore::ReadInt(kLastSpinKey, 0);
    if (lastSpin != 0 && lastSpin > currentTime) {
        // The device clock was set back since the last spin. Counted as a spin made now, the
        // wait is one cooldown at most, instead of lasting until the clock catches up.
        engine::Log("LastSpinTime {0} is later than the current time {1}; counted as now", lastSpin, currentTime);
        ProfileStore::WriteInt(kLastSpinKey, currentTime);
        lastSpin = currentTime;
    }
    // The sum is made in 64 bits so that a large cooldown cannot overflow. With a cooldown of 3600
    // and a last spin at 10000, the time 13599 is refused and 13600 allowed.
    const bool allowed = std::int64_t{currentTime} >= std::int64_t{spinCooldown} + lastSpin || lastSpin == 0;
    engine::Log(allowed ? "Free spin is allowed" : "Free spin is NOT allowed");
    canSpinTheWheel = allowed;
    UpdateSpinButton();
}

void WofController::UpdateSpinButton() {
    if (engine::ui::Button* button = spinButtonUI.Get()) button->SetEnabled(canSpinTheWheel);
    SetVisible(spinButtonReadyLabel, canSpinTheWheel);
    SetVisible(spinButtonNotreadyLabel, !canSpinTheWheel);
    if (canSpinTheWheel) return;
    // Uses currentTime as CheckFreeSpinCondition last set it. With a cooldown of 3600, a last spin
    // at 10000 and a current time of 12000, 1600 seconds remain, shown as 00:26:40. The text is
    // written once per call, so a running countdown needs repeated checks.
    const std::int64_t remaining =
        std::int64_t{spinCooldown} + ProfileStore::ReadInt(kLastSpinKey, 0) - std::int64_t{currentTime};
    engine::Log("remainingTimeToNextSpin: " + std::to_string(remaining));
    if (GameObject* face = spinButtonNotreadyLabel.Get())
        if (auto* label = face->GetComponentInChildren<engine::ui::TextLabel>(true))
            label->text = kNotReadyPrefix + FormatDuration(remaining);
}

// ---------------------------------------------------------------- the spin

bool WofController::WheelIsComplete() const {
    // The draw covers totalWheelItems slots, so there must be exactly that many for a drawn number
    // to have an object.
    if (wheelItems.size() != static_cast<std::size_t>(totalWheelItems)) return false;
    for (const engine::ObjectHandle& slot : wheelItems) {
        const GameObject* o = slot.Get();
        const WofItemController* item = o ? o->GetComponent<WofItemController>() : nullptr;
        if (!item) return false;
        // A negative type turns into a huge unsigned number, so the single comparison below
        // rejects it too.
        const auto type = static_cast<std::size_t>(item->itemType);
        if (type >= wheelItemDatas.size()) return false;
    }
    return true;
}

WheelItemTypes WofController::SlotType(std::int32_t slot) const {
    // Covers the -1 from before the first spin.
    if (slot < 0 || static_cast<std::size_t>(slot) >= wheelItems.size()) return WheelItemTypes::NoPrize;
    const GameObject* o = wheelItems[static_cast<std::size_t>(slot)].Get();
    const WofItemController* item = o ? o->GetComponent<WofItemController>() : nullptr;
    return item ? item->itemType : WheelItemTypes::NoPrize;
}

WofController::WheelItemData WofController::GetItemDataByType(WheelItemTypes itemType) const {
    // The type's number is the index, so wheelItemDatas must be filled in the order of the enum. A
    // type beyond the list is logged and gives empty data.
    const auto index = static_cast<std::size_t>(itemType);
    if (index >= wheelItemDatas.size()) {
        engine::Log("The wheel has no item data for type {0}", static_cast<std::int32_t>(itemType));
        return {};
    }
    return wheelItemDatas[index];
}

void WofController::SpinTheWheel() {
    if (!canSpinTheWheel) return;
    if (!WheelIsComplete()) {
        // Checked before the cooldown starts: a broken wheel must not use up the player's spin.
        engine::Log("The wheel needs {0} slots tagged WheelItem and data for each of their types; no spin",
                    totalWheelItems);
        return;
    }
    // Locked before anything else happens, so a second call during the spin returns at the top.
    canSpinTheWheel = false;
    PlaySfx(kClickSfx);
    // The cooldown starts with the spin, not with the prize, so leaving midway does not give the
    // spin back.
    ProfileStore::WriteInt(kLastSpinKey, SecondsSinceBase(engine::WallClock::Now()));
    UpdateSpinButton();

    if (engine::ui::Animator* wheel = wheelAnimator.Get()) {
        wheel->SetEnabled(true);
        wheel->Play("WheelFakeRotation");
    }
    StartCoroutine(PlayWheelSpinSfxCo());
    if (engine::ui::Animator* pointer = wheelIndicatorAnimator.Get()) {
        pointer->speed = 1;
        pointer->Play("WheelIndicatorPivot");
    }

    // The result is settled here, before the wheel visibly slows down; the rest of the animation
    // has no influence on it.
    spinResult = engine::Random::Range(0, totalWheelItems);
    engine::Log("SpinResult: " + std::to_string(spinResult));
    selectedItemData = GetItemDataByType(SlotType(spinResult));
    // Set after the slot and its data, because from now on SettleInterruptedSpin may pay from
    // them.
    prizePending_ = true;
    // SettleInterruptedSpin cancels this call by the same name, so the two strings must agree.
    Invoke("StopTheWheel", kFreeRunSeconds);
}

engine::Coroutine WofController::PlayWheelSpinSfxCo() {
    for (int tick = 0; tick < kFreeRunTicks; ++tick) {
        // The first tick sounds at once, and the pause follows each tick.
        PlaySfx(kTickSfx);
        co_await engine::WaitForSeconds(kFreeRunTickInterval);
    }
}

void WofController::StopTheWheel() {
    const float targetAngle = TargetAngle(spinResult);
    engine::Log("targetAngle: {0}", targetAngle);
    // The final turn starts from angle 0, not from the angle the free run had reached.
    StartCoroutine(StopTheWheelCo(0, targetAngle));
}

void WofController::SetWheelAngle(float degrees) {
    if (GameObject* body = wheelBody.Get())
        if (auto* rect = body->GetComponent<engine::ui::UiRect>()) rect->rotation = degrees;
}

engine::Coroutine WofController::StopTheWheelCo(float from, float to) {
    // Slot 0 is already under the pointer: a short settle with no ticks and a still pointer.
    const float finalSpeed = to == 0 ? 10.0f : 1.0f;
    // Sets both the pointer's speed and the number of ticks. A target of -90 gives 91 / 360, about
    // 0.25; a target of -36 gives about 0.10 and is raised to 0.15.
    const float extraSpin = to == 0 ? 0.0f : std::max(std::fabs(to - 1) / 360.0f, 0.15f);
    if (engine::ui::Animator* pointer = wheelIndicatorAnimator.Get()) pointer->speed = extraSpin;
    // Switched off before the angle is set by hand, so that animation and code do not both turn
    // the wheel.
    if (engine::ui::Animator* wheel = wheelAnimator.Get()) wheel->SetEnabled(false);
    StartCoroutine(PlayFinalWheelSpinSfxCo(extraSpin));
    float t = 0;
    while (t < 1) {
        t += engine::Time::deltaTime() * finalSpeed;
        // The last step can carry t past 1; the clamp makes the wheel end exactly on the target.
        SetWheelAngle(from + (to - from) * std::clamp(t, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
    if (engine::ui::Animator* pointer = wheelIndicatorAnimator.Get()) pointer->Play("Idle");
    DisplaySpinResult();
}

engine::Coroutine WofController::PlayFinalWheelSpinSfxCo(float extraSpinData) {
    // For 0.25 this gives 2 ticks about 0.4 seconds apart, which fits into the one-second turn.
    // For 0 there are no ticks, and the small addend below keeps the division from having a zero
    // divisor.
    const int ticks = static_cast<int>(extraSpinData * 10);
    const float interval = 1 / ((extraSpinData + 0.001f) * 10);
    for (int tick = 0; tick < ticks; ++tick) {
        co_await engine::WaitForSeconds(interval);
        PlaySfx(kTickSfx);
    }
}

// ---------------------------------------------------------------- the result

void WofController::ShowResult() {
    if (GameObject* panel = ResultPanel.Get()) {
        panel->SetActive(true);
        if (auto* animator = panel->GetComponent<engine::ui::Animator>()) animator->Play("PopIn");
    }
    if (engine::ui::Image* icon = resultIconUI.Get()) icon->sprite = selectedItemData.wheelItemIcon;
    if (engine::ui::TextLabel* value = resultValueUI.Get())
        value->text = "x" + std::to_string(selectedItemData.wheelItemValue);
    if (engine::ui::TextLabel* description = resultDescriptionUI.Get())
        description->text = selectedItemData.wheelItemDescription;
}

void WofController::DisplaySpinResult() {
    // The button stays off until the next free-spin test; only the developer key can spin again.
    canSpinTheWheel = true;
    ShowResult();
    PlaySfx(kPrizeSfx);
    GrantPrize();
}

void WofController::GrantPrize() {
    // Reads and clears the mark in one step, so a spin is paid once even if both the normal end
    // and SettleInterruptedSpin get here.
    if (!std::exchange(prizePending_, false)) return;
    const WheelItemTypes type = SlotType(spinResult);
    const std::int32_t value = selectedItemData.wheelItemValue;
    // For a type that is neither booster nor coins this stays the plain value, and the log shows
    // that instead of a new total.
    std::int32_t stored = value;
    {
        ProfileStore::Group whole;
        if (IsBooster(type))
            stored = ProfileStore::AddInt(BoostersController::InventoryKey(static_cast<std::int32_t>(type)), value);
        else if (IsCoins(type))
            stored = ProfileStore::AddInt(kCoinsKey, value);
    }
    engine::Log("Prize detail: " + std::string(EnumName(type)) + " / " + std::to_string(stored));
}

void WofController::SettleInterruptedSpin() {
    // Outside a spin there is nothing to settle. This also lets OnDisable and OnDestroy both call
    // here for the same spin.
    if (!prizePending_) return;
    // The timed stop and the running coroutines must end first, or they would go on turning the
    // wheel and show the result a second time.
    CancelInvoke("StopTheWheel");
    StopAllCoroutines();
    if (engine::ui::Animator* wheel = wheelAnimator.Get()) wheel->SetEnabled(false);
    // Puts the wheel where the full animation would have left it, so the picture matches the
    // prize.
    SetWheelAngle(TargetAngle(spinResult));
    if (engine::ui::Animator* pointer = wheelIndicatorAnimator.Get()) pointer->Play("Idle");
    canSpinTheWheel = true;
    // Waiting in the panel, it pops in when the wheel is opened again; a wheel going away for
    // good only pays.
    if (!gameObject().IsBeingDestroyed()) ShowResult();
    GrantPrize();
}

void WofController::CloseWheelResultPanel() {
    PlaySfx(kClickSfx);
    if (GameObject* panel = ResultPanel.Get())
        if (auto* animator = panel->GetComponent<engine::ui::Animator>()) animator->Play("PopOut");
    // Hiding waits for kResultCloseDelay so that "PopOut" can be seen; switching the panel off at
    // once would cut it short.
    Invoke("CloseWheelResultPanelDelayed", kResultCloseDelay);
}

void WofController::CloseWheelResultPanelDelayed() { SetVisible(ResultPanel, false); }

}  // namespace Zendrik
