/*
 * Drives a shake as a coroutine that moves the object's local x and y around a remembered rest
 * position, with a strength that falls over the duration. Both request methods end in the same
 * coroutine, whose flag decides whether a request runs or is dropped. Awake has to run first,
 * since it stores the transform the coroutine moves.
 */
#include "effects/camera_shaker.hpp"

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "menu/settings_player.hpp"

namespace Zendrik {

void CameraShaker::Awake() {
    instance = this;
    isShaking = false;
    camTransform = &transform();
    originalPos = camTransform->localPosition();
}

void CameraShaker::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CameraShaker::Update() {
    if (engine::Application::isEditor() && engine::Input::GetKeyDown(engine::KeyCode::S)) PublicShake(1.2f, 0.5f);
}

void CameraShaker::PublicShake(float d, float power) { StartCoroutine(ShakeCo(d, power)); }

// Clearing the flag first is what lets the new coroutine past the guard that drops a request from
// PublicShake.
void CameraShaker::ForceShake(float d, float power) {
    isShaking = false;
    StartCoroutine(ShakeCo(d, power));
}

engine::Coroutine CameraShaker::ShakeCo(float duration, float power) {
    if (isShaking) co_return;
    isShaking = true;
    originalPos = camTransform->localPosition();
    float t = 0;
    // A duration of zero or less skips the loop, so the object is only put back at its rest
    // position.
    while (t < duration) {
        t += engine::Time::deltaTime() * decreaseFactor;
        const float s = engine::math::SmoothStep(0, 1, t / duration);
        // Fades from `power` down to 0.01: with power 0.5, halfway through s is 0.5 and p is 0.005
        // + 0.25 = 0.255.
        p = 0.01f * s + power * (1 - s);
        const float a = engine::Random::InsideUnitSphere().x;
        const float b = engine::Random::InsideUnitSphere().y;
        // With reduced motion the camera holds still, but the draws still happen, so the random
        // numbers the rest of the match draws are the same either way.
        const float shown = PlayerSettings::ReducedMotion() ? 0.0f : p;
        const engine::Vec3 local = camTransform->localPosition();
        // Each offset is added to the rest position, not to the last frame's, so offsets don't add
        // up; z is read live and kept.
        camTransform->SetLocalPosition({originalPos.x + a * shown, originalPos.y + b * shown, local.z});
        co_await engine::NextFrame();
    }
    camTransform->SetLocalPosition({originalPos.x, originalPos.y, camTransform->localPosition().z});
    isShaking = false;
}

}  // namespace Zendrik
