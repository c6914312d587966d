#include "effects/camera_controller.hpp"

#include "engine/core/application.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "match/game_controller.hpp"
#include "match/snake.hpp"

namespace Zendrik {

void CameraController::Awake() {
    instance = this;
    myCamera = gameObject().GetComponent<engine::Camera>();
    baseFov = myCamera ? myCamera->orthographicSize : 0;
    viewSize = baseFov;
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

float CameraController::HalfHeightFor(float size, engine::Vec2 screen) {
    if (!(screen.x > 0) || !(screen.y > 0)) return size;
    return screen.y > screen.x ? size * (screen.y / screen.x) : size;
}

float CameraController::FadeoutProgress(float t, float d, bool afterDeath) {
    if (!afterDeath || d <= kDeathHoldSeconds) return engine::math::Clamp01(t);
    const float held = kDeathHoldSeconds / d;
    return engine::math::Clamp01((t - held) / (1 - held));
}

void CameraController::ApplyViewSize() {
    if (!myCamera) return;
    // Worked out every frame, so a window turned or resized (even to nothing and back) shows the
    // same field again at once.
    const engine::Vec2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    myCamera->orthographicSize = HalfHeightFor(viewSize, screen);
}

void CameraController::LateUpdate() {
    engine::GameObject* head = targetToFollow.Get();
    if (!head) {
        ApplyViewSize();
        return;
    }
    // The follow works in the rig's frame: the shaker above the camera moves that frame, so its
    // offset shows on screen instead of being smoothed away.
    const float dt = engine::Time::deltaTime();
    const engine::Vec3 at = transform().localPosition();
    const engine::Vec3 goal = head->transform().position();
    const float x = engine::math::SmoothDamp(at.x, goal.x, curVelX, smoothAmount, dt);
    const float y = engine::math::SmoothDamp(at.y, goal.y, curVelY, smoothAmount, dt);
    transform().SetLocalPosition({x, y, at.z});

    const Snake* snake = head->GetComponent<Snake>();
    if (GameController::isGameStarted && !GameController::isGameFinished && snake && myCamera) {
        const float growth = GrowthTerm(snake->totalBodyParts, GameController::initialBodyParts);
        additionalFov = growth;
        viewSize = currentUnzoomValue + (growth + baseFov);
    }
    ApplyViewSize();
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
    const float s0 = viewSize;
    const float target = s0 + 3.5f;
    float t = 0;
    bool afterDeath = false;
    for (;;) {
        if (t >= 1) co_return;
        t += d > 0 ? engine::Time::deltaTime() / d : 1.0f;
        // The player's head is gone by the second step when the end came from a death: the view
        // holds on the spot for a moment so the death reads, and still ends wide on time.
        afterDeath = afterDeath || !targetToFollow.Get();
        viewSize = engine::math::Lerp(s0, target, FadeoutProgress(t, d, afterDeath));
        ApplyViewSize();
        co_await engine::NextFrame();
    }
}

}  // namespace Zendrik
