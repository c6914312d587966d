#pragma once
// Creates bots at free spawn points at match start and replaces dead ones where the mode allows.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace Zendrik {

class BotSpawner : public engine::Component {
public:
    static inline BotSpawner* instance = nullptr;
    std::vector<engine::ObjectHandle> availableBotsInGame;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
    void SpawnBotFromDeadSnake(std::int32_t amount);
    void DeleteBot(engine::GameObject* bot);
    std::int32_t GetAvailableBotsCount() const { return static_cast<std::int32_t>(availableBotsInGame.size()); }
};

}  // namespace Zendrik
