#include "match/food_spawner.hpp"

#include <algorithm>
#include <string>

#include "engine/core/runtime.hpp"
#include "match/food_controller.hpp"
#include "match/game_controller.hpp"

namespace Zendrik {

void FoodSpawner::Awake() {
    instance = this;
    availableFoodsInScene = 0;
    availableGhostFoodsInScene = 0;
}

void FoodSpawner::OnDestroy() {
    if (instance == this) instance = nullptr;
}

engine::GameObject* FoodSpawner::Place(engine::Vec3 position, const std::string& name, const char* tag) {
    if (availableFoods.empty()) return nullptr;
    engine::ObjectHandle h = engine::Runtime::Current().Instantiate(availableFoods.front(), position, engine::Quat::Identity());
    engine::GameObject* pellet = h.Get();
    if (!pellet) return nullptr;
    pellet->name = name;
    pellet->tag = tag;
    if (auto* food = pellet->GetComponent<FoodController>()) food->InitObjectBasedOnType();
    pellet->transform().SetParent(foodsParent, true);
    return pellet;
}

void FoodSpawner::SpawnInitialFoods() {
    for (std::int32_t i = 0; i < maximumFoods; ++i) {
        if (!Place(GameController::GetRandomPositionInMap(), "Food-" + std::to_string(availableFoodsInScene), "Food")) return;
        UpdateFoodsInScene(1);
    }
}

void FoodSpawner::SpawnGhostFood(engine::Vec3 spawnPosition) {
    if (Place(spawnPosition, "GhostFood-" + std::to_string(availableFoodsInScene), "GhostFood")) UpdateGhostFoodsInScene(1);
}

void FoodSpawner::UpdateFoodsInScene(std::int32_t amount) { availableFoodsInScene = std::max(availableFoodsInScene + amount, 0); }

void FoodSpawner::UpdateGhostFoodsInScene(std::int32_t amount) {
    availableGhostFoodsInScene = std::max(availableGhostFoodsInScene + amount, 0);
}

}  // namespace Zendrik
