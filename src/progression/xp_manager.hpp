#pragma once
// Experience levels: a total of XP turns into a level from 1 to 10 and the threshold of the next
// one. The object lives for the whole run; the total itself lives in the profile store.
#include <cstdint>

#include "engine/core/component.hpp"

namespace Zendrik {

class XpManager : public engine::Component {
public:
    static inline XpManager* instance = nullptr;
    /// What every finished match earns before the place bonus.
    static constexpr std::int32_t baseXpReward = 50;
    /// The value shown as the target once the last level is reached; not a level boundary.
    static constexpr std::int32_t lastLevelTarget = 1000000;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// The level (1..10) of a total; negative totals are level 1.
    static std::int32_t GetLevelByXP(std::int32_t currentXP);
    /// The total at which the next level begins (1000000 on the last level).
    static std::int32_t GetNextLevelXP(std::int32_t currentXP);

private:
    void HandleDeveloperKeys();
};

}  // namespace Zendrik
