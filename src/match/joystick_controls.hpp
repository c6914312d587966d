#pragma once
// The touch controls of the match: the floating joystick, the steering point it drives, the boost button.
#include "engine/core/component.hpp"
#include "engine/core/events.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/joystick.hpp"

namespace Zendrik {

/// Shows its ring where the finger touches; hidden altogether on desktops.
class IngameJoystick : public engine::ui::Joystick {
public:
    void Start() override;
    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent& e) override;

private:
    void SetRingVisible(bool visible);
};

/// Turns the joystick's reading into a steering point a fixed distance from the head.
class JoystickPositionController : public engine::Component {
public:
    float joystickDeadZone = 0.05f;
    float offset = 3;
    engine::Vec2 joystickHelperPosInScene{};
    engine::Ref<IngameJoystick> ingameJoystick;
    engine::Vec3 lastJoystickPos{};

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

private:
    static bool Steering();
};

/// The on-screen boost button: held with the primary pointer, the player boosts.
class SpeedBoostController : public engine::Component {
public:
    void Awake() override;

private:
    engine::EventConnection<const engine::ui::PointerEvent&> down_, up_;
};

}  // namespace Zendrik
