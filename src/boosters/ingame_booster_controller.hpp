#pragma once
// A booster pickup lying in the field: the player's head takes it for free, after which it hides
// and comes back somewhere else a few seconds later.
#include <cstdint>

#include "boosters/boosters_controller.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/render/sprite.hpp"

namespace Zendrik {

class IngameBoosterController : public engine::Component {
public:
    /// Seconds a pickup stays hidden after moving.
    static constexpr float repositionCooldown = 5.0f;

    BoostersController::BoosterTypes boosterID = BoostersController::BoosterTypes::Unzoom;
    /// The burst played at the player's head when taken; −1 picks any.
    std::int32_t vfxID = -1;
    engine::ObjectHandle bodyParent;
    /// The pickup's mark on the minimap: shown and hidden with the pickup.
    engine::ObjectHandle minimapIcon;
    /// What the minimap draws for this pickup.
    engine::Sprite minimapIconSprite;
    engine::Ref<engine::SphereCollider> boosterCollider;

    void Awake() override { boosterCollider = gameObject().GetComponent<engine::SphereCollider>(); }
    /// Every pickup starts the match hidden at a random place.
    void Start() override { ApplyReposition(); }

    void ApplyReposition();
    engine::Coroutine ApplyRepositionCo();
    /// Visible and touchable.
    bool IsAvailable() const;

private:
    void Show(bool visible);
};

}  // namespace Zendrik
