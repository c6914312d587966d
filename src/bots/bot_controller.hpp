#pragma once
// A computer-driven snake. It heads straight for one target point at a time: the nearest pellet
// when it is alone, a random point of the field when another snake is close, an evasive point when
// its forward sensor sees something. It boosts at random intervals and, on a developer key, runs
// at the player's head for a while.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/colliders.hpp"
#include "match/snake.hpp"

namespace Zendrik {

class BotController : public Snake {
public:
    bool botCanSearchForNewTarget = true;
    /// (0, 0, 0) means no target: the bot stands still.
    engine::Vec3 botTargetPoint{};
    bool botCanUseSpeedBoost = false;
    float botDistanceToTarget = std::numeric_limits<float>::infinity();
    engine::Prefab botTargetTemplate;
    engine::ObjectHandle myTargetInScene;
    bool isCrazy = false;

    /// How far around the head a target search looks for snakes and pellets.
    static constexpr float kSearchRadius = 5;
    /// Closer than this to its target, a bot picks a new one at once.
    static constexpr float kArrivalDistance = 2;
    static constexpr float kHuntSeconds = 15;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// Seconds until the next free target search: mostly 10 to 30, sometimes from 2 or only up to 20.
    static float BotGetNewCooldown();
    static float BotGetNewSpeedBoostInterval();
    static float BotGetNewSpeedBoostDuration();

    void PerformCrazyMove();
    engine::Coroutine PerformPlayerHeadHuntCo();
    /// Starts a boost and its cooldown when allowed; never waits, so it is a plain call.
    void EnablePeriodicSpeedBoostCo();
    engine::Coroutine BotSpeedBoostCo();
    engine::Coroutine EnableBotBoostCooldownCo();
    /// One target search; never waits, so it is a plain call.
    void BotFindNewTargetCo(bool forceFind);
    /// Starts one search cooldown: draws its length now, and the first LateUpdate at or after its
    /// end sets botCanSearchForNewTarget.
    void EnableBotCooldownCo();
    void ReduceBodyparts();
    void MoveBot();
    engine::Vec3 GetNewTargetForBot();
    /// The position of the volume nearest the head; `objects` must not be empty.
    engine::Vec3 GetClosestObject(const std::vector<engine::Collider*>& objects) const;
    engine::Vec3 GetNewManeuverPosition(engine::Vec3 obstacle);
    engine::Vec3 GetDirectionToMouse() const;
    void RotateTowardsInput();
    void MoveTowardsInput();
    /// Drops any boost and heads for the far side of the head from `point`.
    void QuickManeuver(engine::Vec3 point);
    void BotResetSpeedBoost();
    /// Removes the target marker, then dies as every snake does; a second call does nothing.
    void Die();

private:
    /// Sets botCanSearchForNewTarget if a search cooldown has run out.
    void EndSearchCooldowns();
    void MoveTargetMarker(engine::Vec3 to);
    void SetGlow(bool on);
    void EatFood(engine::GameObject& pellet, std::int32_t needed, std::int32_t score);
    bool dying_ = false;
    /// When each running search cooldown ends, soonest first (a heap). A bot that keeps arriving
    /// at its targets starts one nearly every frame, thousands in all; as timed sequences they
    /// all had to be ended, one by one, in the frame the bot died. The flag they set is read only
    /// by the search in this bot's own LateUpdate, which looks here first, so it sees the flag
    /// exactly as a sequence resumed after the updates would have left it.
    std::vector<double> searchCooldownEnds_;
};

}  // namespace Zendrik
