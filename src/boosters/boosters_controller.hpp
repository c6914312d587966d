#pragma once
// The four timed power-ups of a match. Their flags are class-wide so the movement and eating code
// can read them at the moment of use without holding a reference to the controller.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/events.hpp"
#include "engine/core/game_object.hpp"

namespace Zendrik {

class BoostersController : public engine::Component {
public:
    /// The booster id used everywhere: button index, inventory key number, pickups, shops, wheel.
    enum class BoosterTypes : std::int32_t { Unzoom = 0, Magnet = 1, ScoreMultiplier = 2, ExtraSpeed = 3 };
    static constexpr int kBoosterCount = 4;

    static inline BoostersController* instance = nullptr;
    static inline bool canUseBoosters = true;
    static inline bool isUnzoomBoosterEnabled = false;
    static inline float unzoomBoosterMaxTime = 10;
    static inline float unzoomBoosterRemainingTime = 0;
    static inline bool isMagnetBoosterEnabled = false;
    static inline float magnetBoosterMaxTime = 10;
    static inline float magnetBoosterRemainingTime = 0;
    static constexpr std::int32_t scoreMultiplier = 2;
    static inline bool isScoreMultiplierBoosterEnabled = false;
    static inline float scoreMultiplierBoosterMaxTime = 10;
    static inline float scoreMultiplierBoosterRemainingTime = 0;
    static constexpr float extraSpeedAmount = 1.5f;
    static inline bool isExtraSpeedBoosterEnabled = false;
    static inline float extraSpeedBoosterMaxTime = 10;
    static inline float extraSpeedBoosterRemainingTime = 0;
    /// Raised after boosters were added to the saved inventory; the in-match buttons reread their counts.
    static inline engine::Event<> OnBoosterAmountUpdateAction;

    // Scene fields.
    /// The in-match buttons by booster id; each carries a BoosterButtonController.
    std::array<engine::ObjectHandle, kBoosterCount> availableIngameBoosterButtons{};
    engine::ObjectHandle ingameBoostersParent;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Starts the booster of `boosterID` (0..3); any other id starts nothing.
    void ActivateBoosterIngame(std::int32_t boosterID);
    void UnzoomGameCamera();
    void EnableMagnetEffect();
    void EnableScoreMultiplierBooster();
    void EnableExtraSpeedBooster();

    /// 2 while the score multiplier runs, else 1.
    static std::int32_t GetScoreMultiplier() { return isScoreMultiplierBoosterEnabled ? scoreMultiplier : 1; }
    /// 1.5 while the extra-speed booster runs, else 1.
    static float GetExtraSpeed() { return isExtraSpeedBoosterEnabled ? extraSpeedAmount : 1.0f; }

    /// Adds `amount` to the saved count of booster `boosterID` and tells the buttons. Needs no match
    /// scene: shops and prizes add boosters too.
    static void IncreaseBoosterAmountByType(std::int32_t boosterID, std::int32_t amount);
    /// The profile key of the saved count of one booster ("AvailableBoosterByID2").
    static std::string InventoryKey(std::int32_t boosterID);

    /// Ends the unzoom wind-down; called by name two seconds after the unzoom countdown ran out.
    void EndUnzoomBoosterFlag();
    void DisplayInitialBoostersAtStart();

    engine::Coroutine PerformUnzoomCo();
    engine::Coroutine EnableMagnetEffectCo();
    engine::Coroutine EnableScoreMultiplierBoosterCo();
    engine::Coroutine EnableExtraSpeedBoosterCo();

    ENGINE_CALLS(BoostersController, ENGINE_CALL(EndUnzoomBoosterFlag))

private:
    /// One countdown step: spends the frame's time and shows what is left on the booster's button.
    /// False once the time is used up.
    bool CountDown(BoosterTypes type, float& remaining, float maxTime);
    /// True when the booster was idle and its sequence must start; a running one only gets its time back.
    static bool Refresh(bool& enabled, float& remaining, float maxTime);
    void ShowRemaining(BoosterTypes type, float fraction);
    void HandleDeveloperKeys();
};

std::string_view EnumName(BoostersController::BoosterTypes type);

}  // namespace Zendrik
