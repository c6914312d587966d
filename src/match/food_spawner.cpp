#include "match/food_spawner.hpp"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/physics/physics_system.hpp"
#include "match/food_controller.hpp"
#include "match/game_controller.hpp"

namespace Zendrik {

void FoodSpawner::Awake() {
    instance = this;
    availableFoodsInScene = 0;
    availableGhostFoodsInScene = 0;
    // After every Awake of the scene, so the pellets come after every object the scene made, as
    // they would when made in the first frame.
    sceneLoadedConnection_ = engine::EventConnection<const std::string&>(
        gameObject().runtime().sceneLoaded, [this](const std::string&) { PrebuildInitialFoods(); });
}

void FoodSpawner::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void FoodSpawner::PrebuildInitialFoods() {
    sceneLoadedConnection_.Reset();
    if (availableFoods.empty()) return;
    const engine::Prefab& food = availableFoods.front();
    const engine::Prefab switchedOff{food.name, [&food](engine::GameObject& root) {
                                         food.build(root);
                                         // Its trail hidden, as the pellet's Awake leaves it: switched
                                         // on in the first frame, it is then not shown only to be
                                         // hidden again, hundreds of times over.
                                         if (auto* pellet = root.GetComponent<FoodController>())
                                             if (engine::GameObject* trail = pellet->trail.Get()) trail->SetActive(false);
                                         root.SetActive(false);
                                     }};
    engine::Runtime& rt = gameObject().runtime();
    const auto count = static_cast<std::size_t>(std::max(maximumFoods, 0));
    prebuilt_.reserve(count);
    // Their volumes are made as they are switched on in the first frame: the room for them is
    // found now.
    rt.physics().ReserveMore(count);
    for (std::int32_t i = 0; i < maximumFoods; ++i) {
        const engine::ObjectHandle pellet = rt.Instantiate(switchedOff, {0, 0, 0}, engine::Quat::Identity(), foodsParent);
        engine::GameObject* built = pellet.Get();
        prebuilt_.push_back({pellet, built ? built->GetComponent<FoodController>() : nullptr});
    }
}

engine::GameObject* FoodSpawner::TakePrebuilt(FoodController*& food) {
    while (prebuiltTaken_ < prebuilt_.size()) {
        const Prebuilt& next = prebuilt_[prebuiltTaken_++];
        if (engine::GameObject* pellet = next.pellet.Get(); pellet && !pellet->activeSelf()) {
            food = next.food.Get();
            return pellet;
        }
    }
    return nullptr;
}

namespace {
/// "kind-number" into `name`, in place: hundreds of pellets are named in the first frame, and a
/// name built apart and then copied cost more than all the rest of naming them.
void AssignName(std::string& name, std::string_view kind, std::int32_t number) {
    char text[32];
    const std::size_t head = std::min(kind.size(), sizeof text - 12);
    kind.copy(text, head);
    text[head] = '-';
    const auto end = std::to_chars(text + head + 1, text + sizeof text, number).ptr;
    name.clear();  // then appended: within the room a short name has inside the string, a plain copy
    name.append(text, static_cast<std::size_t>(end - text));
}
}  // namespace

engine::GameObject* FoodSpawner::Place(engine::Vec3 position, std::string_view kind, std::int32_t number, bool fromStock) {
    if (availableFoods.empty()) return nullptr;
    FoodController* food = nullptr;
    engine::GameObject* pellet = fromStock ? TakePrebuilt(food) : nullptr;
    if (pellet) {
        // What Instantiate would do: placed first, then its creation steps. It already hangs from
        // the untransformed "Foods", so its place there is the place in the world.
        pellet->transform().SetPosition(position);
        pellet->SetActive(true);
    } else {
        pellet = engine::Runtime::Current()
                     .Instantiate(availableFoods.front(), position, engine::Quat::Identity())
                     .Get();
        if (pellet) food = pellet->GetComponent<FoodController>();
    }
    if (!pellet) return nullptr;
    AssignName(pellet->name, kind, number);
    if (pellet->tag != kind) pellet->tag.assign(kind);  // the stock already carries the usual one
    if (food) food->InitObjectBasedOnType();
    if (pellet->transform().parent() != foodsParent) pellet->transform().SetParent(foodsParent, true);
    return pellet;
}

void FoodSpawner::SpawnInitialFoods() {
    for (std::int32_t i = 0; i < maximumFoods; ++i) {
        if (!Place(GameController::GetRandomPositionInMap(), "Food", availableFoodsInScene, true))
            break;
        UpdateFoodsInScene(1);
    }
    // Only the first frame draws on them; any left over (fewer asked for since) go.
    for (; prebuiltTaken_ < prebuilt_.size(); ++prebuiltTaken_) engine::Runtime::Current().Destroy(prebuilt_[prebuiltTaken_].pellet);
    prebuilt_ = {};
}

void FoodSpawner::SpawnGhostFood(engine::Vec3 spawnPosition) {
    if (Place(spawnPosition, "GhostFood", availableFoodsInScene)) UpdateGhostFoodsInScene(1);
}

void FoodSpawner::UpdateFoodsInScene(std::int32_t amount) { availableFoodsInScene = std::max(availableFoodsInScene + amount, 0); }

void FoodSpawner::UpdateGhostFoodsInScene(std::int32_t amount) {
    availableGhostFoodsInScene = std::max(availableGhostFoodsInScene + amount, 0);
}

}  // namespace Zendrik
