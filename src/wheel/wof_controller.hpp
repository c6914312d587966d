#pragma once
// The wheel of fortune in the menu's wheel panel: one free spin per cooldown, a winning slot
// drawn at the press, two seconds of free running, a final turn that brings the slot under the
// pointer, and the prize paid into the profile with the result panel.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/wall_clock.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/animator.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"

namespace Zendrik {

class WofController : public engine::Component {
public:
    /// What a slot pays. 0 to 3 are the booster ids.
    enum class WheelItemTypes : std::int32_t {
        UnzoomBooster_1x = 0,
        MagnetBooster_1x = 1,
        ScoreMultiplierBooster_1x = 2,
        ExtraSpeedMultiplier_1x = 3,
        CoinPrize_100x = 4,
        CoinPrize_250x = 5,
        CoinPrize_1000x = 6,
        NoPrize = 7,
    };
    static constexpr int kWheelItemTypeCount = 8;

    /// One prize type's look and amount, as the scene sets it.
    struct WheelItemData {
        engine::Sprite wheelItemIcon;
        std::int32_t wheelItemValue = 0;
        std::string wheelItemDescription;
    };

    static constexpr float kSlotAngle = 22.5f;           // degrees between neighbouring slots
    static constexpr float kFreeRunSeconds = 2.0f;       // the spin before the final turn
    static constexpr int kFreeRunTicks = 20;
    static constexpr float kFreeRunTickInterval = 0.1f;
    static constexpr float kResultCloseDelay = 0.5f;

    static inline WofController* instance = nullptr;
    static inline bool canSpinTheWheel = false;
    static constexpr std::int32_t totalWheelItems = 16;
    /// The winning slot of the last spin; −1 before any.
    static inline std::int32_t spinResult = -1;

    // Scene fields.
    /// The 16 slots in slot order; filled when the wheel wakes.
    std::vector<engine::ObjectHandle> wheelItems;
    /// Indexed by WheelItemTypes.
    std::vector<WheelItemData> wheelItemDatas;
    /// A copy of the winning type's entry; empty until a spin.
    static WheelItemData selectedItemData;
    engine::ObjectHandle wheelBody;
    engine::ObjectHandle wheelIndicator;
    engine::Ref<engine::ui::Animator> wheelAnimator;
    engine::Ref<engine::ui::Animator> wheelIndicatorAnimator;
    engine::Ref<engine::ui::Button> spinButtonUI;
    engine::ObjectHandle spinButtonReadyLabel;
    engine::ObjectHandle spinButtonNotreadyLabel;
    engine::ObjectHandle ResultPanel;
    engine::Ref<engine::ui::Image> resultIconUI;
    engine::Ref<engine::ui::TextLabel> resultValueUI;
    engine::Ref<engine::ui::TextLabel> resultDescriptionUI;
    /// Seconds between free spins.
    std::int32_t spinCooldown = 3600;
    /// The instant "LastSpinTime" counts from: 1970-01-01 08:00:00 UTC.
    engine::WallClock::TimePoint baseTime = BaseTime();
    /// Seconds from baseTime at the last free-spin test.
    std::int32_t currentTime = 0;

    void Awake() override;
    void OnEnable() override { CheckFreeSpinCondition(); }
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    /// Decides whether a spin is allowed now and shows the matching face of the spin button.
    void CheckFreeSpinCondition();
    void UpdateSpinButton();
    /// Bound to the spin button: starts a spin when one is allowed, else does nothing.
    void SpinTheWheel();
    /// Called by name when the free run ends: starts the final turn to the winning slot.
    void StopTheWheel();
    engine::Coroutine StopTheWheelCo(float from, float to);
    void DisplaySpinResult();
    /// Bound to the result panel's close control.
    void CloseWheelResultPanel();
    void CloseWheelResultPanelDelayed();
    /// A copy of the entry for `itemType`; an empty one (logged) when the scene has none.
    WheelItemData GetItemDataByType(WheelItemTypes itemType) const;
    engine::Coroutine PlayWheelSpinSfxCo();
    engine::Coroutine PlayFinalWheelSpinSfxCo(float extraSpinData);

    /// Whole seconds from baseTime to `now`, truncated toward zero and held within 32 bits.
    std::int32_t SecondsSinceBase(engine::WallClock::TimePoint now) const;
    /// "hh:mm:ss" of a number of seconds (hours as many digits as they need, at least two).
    static std::string FormatDuration(std::int64_t seconds);
    /// The slot order key: every run of digits left-padded with "0" to four characters.
    static std::string NaturalOrderKey(std::string_view name);

    ENGINE_CALLS(WofController, ENGINE_CALL(StopTheWheel), ENGINE_CALL(CloseWheelResultPanelDelayed))

private:
    static engine::WallClock::TimePoint BaseTime();
    /// The slots in natural order of their names, equal keys in the order they were found.
    void CollectWheelItems();
    /// All 16 slots are there and every type they carry has its entry.
    bool WheelIsComplete() const;
    WheelItemTypes SlotType(std::int32_t slot) const;
    void SetWheelAngle(float degrees);
    void ShowResult();
    /// Adds the winning type's amount to its profile key, all in one saved record.
    void GrantPrize();
    /// A spin whose wheel goes away before its result still pays, once, and leaves the wheel at
    /// rest on the winning slot with its result waiting in the panel.
    void SettleInterruptedSpin();

    bool prizePending_ = false;  // from the press until the prize is paid
};

// Defined here rather than in the class: a static of a nested type with member defaults must
// wait until the enclosing class is complete.
inline WofController::WheelItemData WofController::selectedItemData;

std::string_view EnumName(WofController::WheelItemTypes type);

}  // namespace Zendrik
