/*
 * Lays out a grid of candidate points in Awake, each paired by index with a spawn-location object,
 * then creates bots from a coroutine that draws points at random and uses those whose checker
 * reports free. Later requests run as further coroutines beside the first, sharing one bot counter
 * and one list of live bots. The point and location vectors must stay in step, because an index
 * drawn for one is used on the other.
 */
#include "bots/bot_spawner.hpp"

#include <algorithm>
#include <string>

#include "bots/collision_checker.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "match/game_controller.hpp"

namespace Zendrik {

using engine::GameObject;
using engine::Vec3;

void BotSpawner::Awake() {
    instance = this;
    availableBotsInGame.clear();
    // The counter is static and outlives the component, so each new spawner has to restart it.
    masterBotCounter = 0;
    CreateSpawnpoints();
}

void BotSpawner::Start() { StartCoroutine(SpawnBotCo(GameController::initialSnakeCount)); }

void BotSpawner::OnDestroy() {
    // If another spawner has already registered itself, its pointer must survive this one's
    // destruction.
    if (instance == this) instance = nullptr;
}

void BotSpawner::CreateSpawnpoints() {
    availableSpawnPoints.clear();
    availableSpawnLocations.clear();
    engine::Runtime& rt = engine::Runtime::Current();
    // The grid hangs off the field's minimum corner only; a larger field leaves its far side empty.
    for (int r = 0; r < kGridSize; ++r) {
        for (int c = 0; c < kGridSize; ++c) {
            // Rows run outermost, so index 10 is row 1, column 2: with edgeOffset 15 it lies 59
            // right of and 37 above the minimum corner.
            const Vec3 point{GameController::minimumFieldX + kGridSpacing * static_cast<float>(c) + static_cast<float>(edgeOffset),
                             GameController::minimumFieldY + kGridSpacing * static_cast<float>(r) + static_cast<float>(edgeOffset), 0};
            availableSpawnPoints.push_back(point);
            engine::ObjectHandle location = rt.Instantiate(collisionChecker, point, engine::Quat::Identity());
            if (GameObject* o = location.Get()) {
                o->name = "SpawnLocation-" + std::to_string((r + 1) * (c + 1));
                o->transform().SetParent(spawnLocationsParent, true);
            }
            // Pushed even when the handle is empty, so that both vectors keep the same indices.
            availableSpawnLocations.push_back(location);
        }
    }
}

void BotSpawner::SpawnBotFromDeadSnake(std::int32_t amount) { StartCoroutine(SpawnBotCo(amount)); }

engine::Coroutine BotSpawner::SpawnBotCo(std::int32_t amount) {
    for (std::int32_t i = 0; i < amount; ++i) {
        // The wait precedes each attempt, the first included; an amount of zero or less creates
        // nothing.
        co_await engine::WaitForSeconds(kSpawnInterval);
        const Vec3 point = GetFreeSpawnPoint();
        // A zero point means no free place was found, not a position to spawn at.
        if (point.IsZero()) {
            // The picked location was taken: this attempt retries on its own, 0.05 s from now.
            StartCoroutine(SpawnBotCo(1));
            continue;
        }
        if (availableBotsTemplates.empty()) {
            if (!warnedNoTemplates_) engine::Log("BotSpawner has no bot templates; no bot is created");
            warnedNoTemplates_ = true;
            continue;
        }
        masterBotCounter += 1;
        const int pick = engine::Random::Range(0, static_cast<int>(availableBotsTemplates.size()));
        engine::ObjectHandle bot =
            engine::Runtime::Current().Instantiate(availableBotsTemplates[static_cast<std::size_t>(pick)], point,
                                                   engine::Quat::Identity());
        if (GameObject* o = bot.Get()) {
            o->name = "Bot-" + std::to_string(masterBotCounter);
            AddBot(o);
        }
    }
}

Vec3 BotSpawner::GetFreeSpawnPoint() const {
    if (availableSpawnPoints.empty()) return {};
    const auto index = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(availableSpawnPoints.size())));
    // A location that no longer resolves, or has no checker, counts as taken.
    const GameObject* location = index < availableSpawnLocations.size() ? availableSpawnLocations[index].Get() : nullptr;
    const CollisionChecker* checker = location ? location->GetComponent<CollisionChecker>() : nullptr;
    return checker && checker->isFree ? availableSpawnPoints[index] : Vec3{};
}

void BotSpawner::AddBot(GameObject* bot) {
    if (bot) availableBotsInGame.push_back(bot->handle());
}

void BotSpawner::DeleteBot(GameObject* bot) {
    if (!bot) return;
    auto it = std::find(availableBotsInGame.begin(), availableBotsInGame.end(), bot->handle());
    if (it != availableBotsInGame.end()) availableBotsInGame.erase(it);
}

}  // namespace Zendrik
