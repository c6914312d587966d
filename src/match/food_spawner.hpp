#pragma once
// Stocks the field with pellets at match start and drops ghost pellets where snakes died.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab.hpp"

namespace Zendrik {

class FoodSpawner : public engine::Component {
public:
    static inline FoodSpawner* instance = nullptr;
    static inline std::int32_t defaultAmountOfFoods = 600;
    static inline std::int32_t maximumFoods = 0;

    std::int32_t availableFoodsInScene = 0;
    std::int32_t availableGhostFoodsInScene = 0;
    std::vector<engine::Prefab> availableFoods;
    engine::ObjectHandle foodsParent;

    void Awake() override;
    void Start() override { SpawnInitialFoods(); }
    void OnDestroy() override;

    void SpawnInitialFoods();
    void SpawnGhostFood(engine::Vec3 spawnPosition);
    void UpdateFoodsInScene(std::int32_t amount);
    void UpdateGhostFoodsInScene(std::int32_t amount);
    std::int32_t GetFoodsInScene() const { return availableFoodsInScene; }
    std::int32_t GetGhostFoodsInScene() const { return availableGhostFoodsInScene; }

private:
    engine::GameObject* Place(engine::Vec3 position, const std::string& name, const char* tag);
};

}  // namespace Zendrik
