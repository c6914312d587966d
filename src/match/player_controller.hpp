#pragma once
// The player's snake: steering toward the pointer or joystick, boosting, and its contacts.
#include "engine/physics/colliders.hpp"
#include "match/pad_controls.hpp"
#include "match/snake.hpp"

namespace Zendrik {

class PlayerController : public Snake {
public:
    engine::ObjectHandle joystickHelper;
    bool canPlaySpeedBoostSfx = true;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void HandleBoostState(std::int32_t ctrlType);
    void ReduceBodyparts();
    engine::Vec3 Get2dMousePosition(std::int32_t ctrlType) const;
    engine::Vec3 GetDirectionToMouse() const;
    void RotateTowardsInput();
    void MoveTowardsInput();
    void UpdateSkin(std::int32_t skin);
    void Die();
    /// The magnet circle passes its food contacts here, so it eats exactly as the head does.
    void OnMagnetTriggerEnter(engine::Collider& other);

private:
    PadSteering padSteering_;
    void HandleContact(engine::Collider& other);
    void Burst(int id, engine::Vec3 at) const;
    void EatFood(engine::GameObject& pellet, std::int32_t needed, std::int32_t score, int sfx);
};

}  // namespace Zendrik
