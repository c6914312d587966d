#pragma once
// Stocks the field with pellets at match start and drops ghost pellets where snakes died.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/events.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab.hpp"

namespace Zendrik {

class FoodController;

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
    /// Named `kind` and `number` ("Food-12") and tagged `kind`. `fromStock`: the pellets of the
    /// first frame, which take the ones built during the load.
    engine::GameObject* Place(engine::Vec3 position, std::string_view kind, std::int32_t number, bool fromStock = false);
    /// Builds the pellets of the first frame as soon as the scene stands, switched off: the first
    /// frame then only places and switches them on, and its Awake and OnEnable steps, draws and
    /// all, run where they always did.
    void PrebuildInitialFoods();
    /// The next pellet of the stock that is still there and switched off, with its controller.
    engine::GameObject* TakePrebuilt(FoodController*& food);

    engine::EventConnection<const std::string&> sceneLoadedConnection_;
    struct Prebuilt {
        engine::ObjectHandle pellet;
        engine::Ref<FoodController> food;  // found once, as it was built
    };
    std::vector<Prebuilt> prebuilt_;
    std::size_t prebuiltTaken_ = 0;
};

}  // namespace Zendrik
