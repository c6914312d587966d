#pragma once
// Fills the match with bots at free points of a fixed 8 x 8 grid, one every 0.05 seconds, and
// replaces dead snakes where the mode allows it. Keeps the list of live bots.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab.hpp"

namespace Zendrik {

class BotSpawner : public engine::Component {
public:
    static inline BotSpawner* instance = nullptr;
    /// The spawn-location template; it carries a CollisionChecker.
    engine::Prefab collisionChecker;
    std::vector<engine::Prefab> availableBotsTemplates;
    std::vector<engine::Vec3> availableSpawnPoints;
    std::vector<engine::ObjectHandle> availableSpawnLocations;
    std::int32_t edgeOffset = 15;
    std::vector<engine::ObjectHandle> availableBotsInGame;
    /// Bots created so far in this match; the next bot is named after it.
    static inline std::int32_t masterBotCounter = 0;
    engine::ObjectHandle spawnLocationsParent;

    static constexpr int kGridSize = 8;
    static constexpr float kGridSpacing = 22;
    static constexpr float kSpawnInterval = 0.05f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CreateSpawnpoints();
    void SpawnBotFromDeadSnake(std::int32_t amount);
    engine::Coroutine SpawnBotCo(std::int32_t amount);
    /// One random location's point if it was free at its last check, else (0, 0, 0).
    engine::Vec3 GetFreeSpawnPoint() const;
    void AddBot(engine::GameObject* bot);
    /// Drops the first entry of `bot`; anything not in the list is ignored.
    void DeleteBot(engine::GameObject* bot);
    std::int32_t GetAvailableBotsCount() const { return static_cast<std::int32_t>(availableBotsInGame.size()); }

private:
    bool warnedNoTemplates_ = false;
};

}  // namespace Zendrik
