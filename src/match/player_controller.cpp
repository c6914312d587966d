/*
 * Drives the player's snake from input, one frame at a time. LateUpdate does the work in a fixed
 * order: the boost state sets the speed and turn factors, the input gives a target point, and the
 * head then turns toward that point and moves forward. These steps pass data through members such
 * as targetPosition, myDirection and moveSpeedBoost, so their order matters. Awake clears the body
 * state before Start builds the snake and registers it as the main player. Growth runs on a pellet
 * counter shared with the contact code.
 */
#include "match/player_controller.hpp"

#include <cmath>
#include <optional>

#include "bots/nickname_generator.hpp"
#include "boosters/boosters_controller.hpp"
#include "engine/core/application.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "match/bodypart_controller.hpp"
#include "match/game_controller.hpp"
#include "match/sound.hpp"
#include "menu/settings_player.hpp"
#include "profile/player_name.hpp"
#include "profile/profile_store.hpp"
#include "shop/skin_manager.hpp"

namespace Zendrik {

using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Vec3;

void PlayerController::Awake() {
    totalBodyParts = 0;
    currentFoodToBodypartCounter = 0;
    bodyParts.clear();
    lastBodypart.Reset();
    canPlaySpeedBoostSfx = true;
    // The helper is kept as a handle and looked up again at each use, so Get2dMousePosition can
    // cope when it is absent.
    if (GameObject* helper = engine::Runtime::Current().FindWithTag("JoystickPositionController"))
        joystickHelper = helper->handle();
    targetPosition = {};
    myDirection = {};
    if (GameObject* glow = headGlow.Get()) glow->SetActive(false);
    skinID = ProfileStore::ReadInt("SelectedSkinID", 0);
    if (GameObject* circle = magnetCircle.Get()) circle->SetActive(false);
}

void PlayerController::Start() {
    CreateSnake(gameObject(), false);
    nickname = ReadPlayerName();
    GameController::SetMainPlayer(gameObject());
    if (NicknameGenerator::instance) NicknameGenerator::instance->CreateStickyNickname(gameObject());
}

void PlayerController::Update() {
    // Editor only: each frame Return is held counts as one eaten pellet, with no pellet, burst or
    // sound involved.
    if (!engine::Application::isEditor() || !Input::GetKey(KeyCode::Return)) return;
    currentFoodToBodypartCounter += 1;
    if (currentFoodToBodypartCounter % GameController::foodIntoBodypart == 0) {
        AddBodypart(GameController::normalFoodScore * BoostersController::GetScoreMultiplier());
        UpdateSize(totalBodyParts);
    }
}

void PlayerController::LateUpdate() {
    if (!GameController::isGameStarted || GameController::isGameFinished) {
        // The boost loop has to be stopped here, because the early return skips HandleBoostState,
        // which otherwise stops it.
        sound::StopLoopedSfx(7);
        return;
    }
    HandleBoostState(GameController::controlType);
    targetPosition = Get2dMousePosition(GameController::controlType);
    // A pad heading overrides the pointer or joystick. Adding it to the head's position makes the
    // subtraction below give the heading back as the direction.
    if (std::optional<engine::Vec2> heading = padSteering_.Update())
        targetPosition = transform().position() + Vec3(heading->x, heading->y, 0);
    myDirection = targetPosition - transform().position();
    RotateTowardsInput();
    MoveTowardsInput();
}

void PlayerController::HandleBoostState(std::int32_t ctrlType) {
    const bool boostHeld = Input::GetKey(static_cast<KeyCode>(PlayerSettings::BoostKey())) || GameController::speedBoostButtonIsPressed ||
                           (ctrlType == 1 && Input::GetMouseButton(0)) || PadBoostHeld();
    // The comparison is strict: a snake at exactly minimumBodyparts cannot boost. As boosting
    // sheds parts, a held button ends up in the else branch, which restores the normal values.
    if (boostHeld && GetBodypartsCount() > minimumBodyparts) {
        moveSpeedBoost = GameController::moveSpeedBoostMax;
        rotationSpeedBoostPenalty = GameController::rotationSpeedBoostPenalty;
        bodypartsFollowDelay = GameController::bodypartsFollowDelayBoost;
        ReduceBodyparts();
        sound::PlaySfxLooped(7);
        if (GameObject* glow = headGlow.Get()) glow->SetActive(true);
        // One-shot latch: the start sound plays on the first boosted frame only, and the else
        // branch arms it again.
        if (canPlaySpeedBoostSfx) {
            canPlaySpeedBoostSfx = false;
            sound::PlaySfx(8, 0.15f);
        }
    } else {
        moveSpeedBoost = 1;
        rotationSpeedBoostPenalty = 1;
        bodypartsFollowDelay = GameController::bodypartsFollowDelayNormal;
        if (GameObject* glow = headGlow.Get()) glow->SetActive(false);
        sound::StopLoopedSfx(7);
        canPlaySpeedBoostSfx = true;
    }
}

// Called once per boosted frame, it removes a part each time the counter reaches
// framesNeededForBodyReduce. Ending a boost does not clear the counter, so short boosts add up:
// with 20 frames needed, boosts of 12 and 8 frames cost one part.
void PlayerController::ReduceBodyparts() {
    bodyReduceCounter += 1;
    if (bodyReduceCounter % framesNeededForBodyReduce == 0) {
        bodyReduceCounter = 0;
        RemoveBodypart();
        UpdateSize(totalBodyParts);
    }
}

Vec3 PlayerController::Get2dMousePosition(std::int32_t ctrlType) const {
    engine::Camera* cam = engine::Camera::main();
    const float cameraZ = cam ? cam->transform().position().z : 0.0f;
    if (ctrlType == 1) {
        if (!cam) return {};
        engine::Vec2 mouse = Input::mousePosition();
        // The third value is the depth from the camera to the plane z = 0: a camera at z -10 gives
        // 10.
        return cam->ScreenToWorldPoint({mouse.x, mouse.y, -cameraZ});
    }
    if (ctrlType == 0) {
        GameObject* helper = joystickHelper.Get();
        if (!helper) return {};
        Vec3 p = helper->transform().position();
        // The z value does not affect steering, since the angle is taken from x and y alone.
        return {p.x, p.y, -cameraZ};
    }
    return {};
}

Vec3 PlayerController::GetDirectionToMouse() const { return targetPosition - transform().position(); }

void PlayerController::RotateTowardsInput() {
    myDirection = myDirection.Magnitude() > 0.00001f ? myDirection.Normalized() : Vec3{};
    const float target = std::atan2(myDirection.y, myDirection.x) * 57.29578f;
    // Clamping to 1 keeps a long frame from turning past the target. With a frame of 0.02 s,
    // rotationSpeed 5 and no penalty, t is 0.1, so a turn from 0 to 90 degrees covers 9 degrees
    // this frame.
    const float t = engine::math::Clamp01(engine::Time::deltaTime() * rotationSpeed * rotationSpeedBoostPenalty);
    const float current = transform().eulerZ();
    transform().SetEulerZ(engine::math::LerpAngle(current, target, t));
}

void PlayerController::MoveTowardsInput() {
    // The distance does not depend on how far away the target is, so a pointer resting on the head
    // does not stop the snake.
    const float distance = BoostersController::GetExtraSpeed() * moveSpeed * moveSpeedBoost * engine::Time::deltaTime();
    transform().Translate(transform().right() * distance);
}

void PlayerController::UpdateSkin(std::int32_t skin) {
    if (!SkinManager::instance) return;
    if (headShape) headShape->sprite = SkinManager::instance->GetHeadSkin(skin);
    // Handles whose part is gone, and parts without a controller or shape, are passed over.
    for (const engine::ObjectHandle& h : bodyParts)
        if (GameObject* part = h.Get())
            if (auto* bc = part->GetComponent<BodypartController>(); bc && bc->bodyShape)
                bc->bodyShape->sprite = SkinManager::instance->GetBodySkin(skin);
}

void PlayerController::Die() { Snake::Die(); }

}  // namespace Zendrik
