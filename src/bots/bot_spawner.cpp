#include "bots/bot_spawner.hpp"

#include <algorithm>

namespace Zendrik {

void BotSpawner::SpawnBotFromDeadSnake(std::int32_t) {}

void BotSpawner::DeleteBot(engine::GameObject* bot) {
    if (!bot) return;
    auto it = std::find(availableBotsInGame.begin(), availableBotsInGame.end(), bot->handle());
    if (it != availableBotsInGame.end()) availableBotsInGame.erase(it);
}

}  // namespace Zendrik
