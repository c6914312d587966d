#include "effects/camera_controller.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "match/game_controller.hpp"
#include "match/snake.hpp"

namespace Zendrik {

void CameraController::Awake() {
    instance = this;
    myCamera = gameObject().GetComponent<engine::Camera>();
    baseFov = myCamera ? myCamera->orthographicSize : 0;
    additionalFov = 0;
    currentUnzoomValue = 0;
}

void CameraController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CameraController::Start() {
    if (engine::GameObject* head = engine::Runtime::Current().FindWithTag("PlayerHead")) targetToFollow = head->handle();
}

float CameraController::GrowthTerm(int totalBodyParts, int initialBodyParts) {
    return engine::math::Clamp(static_cast<float>(totalBodyParts - initialBodyParts) / 75.0f, 0.0f, 10.0f);
}

void CameraController::LateUpdate() {
    engine::GameObject* head = targetToFollow.Get();
    if (!head) return;
    // The follow works in the rig's frame: the shaker above the camera moves that frame, so its
    // offset shows on screen instead of being smoothed away.
    const float dt = engine::Time::deltaTime();
    const engine::Vec3 at = transform().localPosition();
    const engine::Vec3 goal = head->transform().position();
    const float x = engine::math::SmoothDamp(at.x, goal.x, curVelX, smoothAmount, dt);
    const float y = engine::math::SmoothDamp(at.y, goal.y, curVelY, smoothAmount, dt);
    transform().SetLocalPosition({x, y, at.z});

    if (!GameController::isGameStarted || GameController::isGameFinished) return;
    const Snake* snake = head->GetComponent<Snake>();
    if (!snake || !myCamera) return;
    const float growth = GrowthTerm(snake->totalBodyParts, GameController::initialBodyParts);
    additionalFov = growth;
    myCamera->orthographicSize = currentUnzoomValue + (growth + baseFov);
}

engine::Coroutine CameraController::StartUnzoomCo(float from, float to) {
    float t = 0;
    for (;;) {
        if (t >= 1) co_return;
        t += engine::Time::deltaTime() * 0.5f;
        currentUnzoomValue = engine::math::SmoothStep(from, to, t);
        co_await engine::NextFrame();
    }
}

void CameraController::StartUnzoom() { StartCoroutine(StartUnzoomCo(0, static_cast<float>(unzoomExtraFov))); }
void CameraController::EndUnzoom() { StartCoroutine(StartUnzoomCo(static_cast<float>(unzoomExtraFov), 0)); }

void CameraController::Fadeout(float d) { StartCoroutine(FadeoutCo(d)); }

engine::Coroutine CameraController::FadeoutCo(float d) {
    if (!myCamera) co_return;
    const float s0 = myCamera->orthographicSize;
    const float target = s0 + 3.5f;
    float t = 0;
    for (;;) {
        if (t >= 1) co_return;
        t += d > 0 ? engine::Time::deltaTime() / d : 1.0f;
        if (myCamera) myCamera->orthographicSize = engine::math::Lerp(s0, target, t);
        co_await engine::NextFrame();
    }
}

}  // namespace Zendrik
