/*
 * Holds a pellet's state between the spawner, which tags and places it, and the snake that absorbs
 * it; the static tuning values are common to all pellets.
 */
#pragma once
// One pellet: its look from the food skin, its pulse, its flight to an eater and its return.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "match/food_skin.hpp"

namespace Zendrik {

class FoodController : public engine::Component {
public:
    enum class FoodTypes { NormalFood = 0, GhostFood = 1 };

    // Move speeds are shares of the flight per second, not distances: 2.5 means 0.4 seconds
    // however far the eater is.
    static inline float normalFoodMoveSpeed = 2.5f;
    static inline float normalFoodRadius = 1.5f;
    static inline float ghostFoodMoveSpeed = 3.5f;
    static inline float ghostFoodRadius = 1.25f;
    static inline std::int32_t selectedFoodSkinID = 0;

    // Follows the object's tag, read in InitObjectBasedOnType.
    FoodTypes foodType = FoodTypes::NormalFood;
    /// The catalogue is shared by every pellet of a scene.
    std::shared_ptr<const std::vector<FoodSkin>> availableFoodSkins;
    // The pulse scales this object, while the random size goes to the picture's own transform.
    engine::ObjectHandle bodyParent;
    engine::Ref<engine::SpriteRenderer> shape;
    engine::ObjectHandle trail;
    float animSpeed = 0;
    float normalAnimSpeed = 2;
    float ghostAnimSpeed = 6;
    std::int32_t rndAnimSpeed = 0;
    engine::Vec3 startSize{};
    engine::Vec3 targetSize{};
    float currentMoveSpeed = 0;
    // Set when a flight starts and cleared only by RepositionCo, so a second flight cannot begin
    // in between.
    bool isMoving = false;
    // Where the next flight starts; updated whenever the pellet is enabled or put back.
    engine::Vec3 startPosition{};
    engine::Ref<engine::SphereCollider> myCollider;
    float bodyScaleRatio = 0;

    void Awake() override;
    void OnEnable() override;
    void Update() override { SizeAnimation(); }
    void OnDestroy() override;

    void InitObjectBasedOnType();
    void Absorb(engine::GameObject& target);
    engine::Coroutine MoveTowardsPlayer(engine::ObjectHandle target);
    engine::Coroutine RepositionCo();
    void SizeAnimation();

private:
    void SetVisible(engine::ObjectHandle h, bool visible);
};

std::string_view EnumName(FoodController::FoodTypes t);

}  // namespace Zendrik
