#pragma once
// The four timed power-ups of a match and the flags other systems read at the moment of use.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace Zendrik {

class PlayerController;

class BoostersController : public engine::Component {
public:
    static inline BoostersController* instance = nullptr;
    static inline bool isScoreMultiplierBoosterEnabled = false;
    static inline bool isExtraSpeedBoosterEnabled = false;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
    /// 2 while the score multiplier runs, else 1.
    static int GetScoreMultiplier() { return isScoreMultiplierBoosterEnabled ? 2 : 1; }
    /// 1.5 while the extra-speed booster runs, else 1.
    static float GetExtraSpeed() { return isExtraSpeedBoosterEnabled ? 1.5f : 1.0f; }
    /// The player's head touched a pickup lying in the field.
    static void OnPlayerTookPickup(PlayerController& player, engine::GameObject& pickup);
};

}  // namespace Zendrik
