/*
 * Turns touches into steering and boosting. The joystick's ring is placed and shown by a primary
 * press and hidden by its release. While a match is being steered, Update turns the stick's
 * reading into joystickHelperPosInScene and remembers the last direction, then LateUpdate places
 * this object that far from the player's head. The boost button works apart from this and calls
 * GameController directly.
 */
#include "match/joystick_controls.hpp"

#include <cmath>

#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/pointer_target.hpp"
#include "match/game_controller.hpp"

namespace Zendrik {

using engine::GameObject;

void IngameJoystick::SetRingVisible(bool visible) {
    if (engine::ui::UiRect* ring = background.Get()) ring->gameObject().SetActive(visible);
}

void IngameJoystick::Start() {
    SetRingVisible(false);
    if (GameController::controlType == 1) gameObject().SetActive(false);
}

void IngameJoystick::OnPointerDown(const engine::ui::PointerEvent& e) {
    if (e.button != 0) return;
    // The ring is moved before it is shown, so it appears at the touch and does not jump there.
    if (engine::ui::UiRect* ring = background.Get()) ring->anchoredPosition = ScreenPointToLocal(e.position);
    SetRingVisible(true);
    Joystick::OnPointerDown(e);
}

void IngameJoystick::OnPointerUp(const engine::ui::PointerEvent& e) {
    if (e.button != 0) return;
    SetRingVisible(false);
    Joystick::OnPointerUp(e);
}

void JoystickPositionController::Awake() {
    joystickHelperPosInScene = {};
    lastJoystickPos = {};
}

void JoystickPositionController::OnEnable() {
    // A random start gives the steering point a direction before the first touch, with each axis
    // within half a unit.
    const float x = engine::Random::Range(-0.5f, 0.5f);
    const float y = engine::Random::Range(-0.5f, 0.5f);
    lastJoystickPos = {x, y, 0};
    joystickHelperPosInScene = {x, y};
}

bool JoystickPositionController::Steering() {
    // LateUpdate dereferences mainPlayerObject without a check of its own and relies on this test.
    return GameController::isGameStarted && !GameController::isGameFinished && GameController::mainPlayerObject.Get();
}

void JoystickPositionController::Update() {
    if (!Steering()) return;
    if (engine::Input::GetMouseButtonUp(0)) lastJoystickPos = engine::Vec3(joystickHelperPosInScene, 0);
    if (!engine::Input::GetMouseButton(0)) return;
    if (IngameJoystick* stick = ingameJoystick.Get()) joystickHelperPosInScene = {stick->Horizontal(), stick->Vertical()};
    // Readings shorter than 1e-5 carry no direction, so a centred stick leaves the stored one
    // alone and the step below puts it back.
    if (joystickHelperPosInScene.SqrMagnitude() >= 1e-10f) lastJoystickPos = engine::Vec3(joystickHelperPosInScene, 0);
    if (std::abs(joystickHelperPosInScene.x) <= joystickDeadZone && std::abs(joystickHelperPosInScene.y) <= joystickDeadZone &&
        !lastJoystickPos.IsZero())
        joystickHelperPosInScene = lastJoystickPos.xy();
}

void JoystickPositionController::LateUpdate() {
    if (!Steering()) return;
    const engine::Vec3 head = GameController::mainPlayerObject->transform().position();
    // With offset 3, a reading of (0.6, 0.8) lands (1.8, 2.4) from the head, 3 units away; a
    // weaker reading lands nearer.
    transform().SetPosition(head + engine::Vec3(joystickHelperPosInScene * offset, 0));
}

void SpeedBoostController::Awake() {
    engine::ui::PointerTarget& target = engine::ui::PointerTarget::Require(gameObject());
    down_ = {target.onPointerDown, [](const engine::ui::PointerEvent& e) {
                 if (e.button == 0) GameController::EnableSpeedBoostViaUI();
             }};
    up_ = {target.onPointerUp, [](const engine::ui::PointerEvent& e) {
               if (e.button == 0) GameController::DisableSpeedBoostViaUI();
           }};
}

}  // namespace Zendrik
