#pragma once
// The match camera: follows the player's head, widens as the snake grows, unzooms and fades out.
// The view size is half the field seen across the screen's shorter side, so a portrait phone sees
// as much field from side to side as a landscape screen shows from top to bottom.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"

namespace Zendrik {

class CameraController : public engine::Component {
public:
    static inline CameraController* instance = nullptr;
    static inline float currentUnzoomValue = 0;
    static constexpr int unzoomExtraFov = 6;

    engine::ObjectHandle targetToFollow;
    engine::Ref<engine::Camera> myCamera;
    float baseFov = 0;
    float additionalFov = 0;
    float curVelX = 0;
    float curVelY = 0;
    float smoothAmount = 0.3f;
    /// Half the visible field across the screen's shorter side, in field units.
    float viewSize = 0;
    /// After the player's death the view stays this long on the spot before it pulls back.
    static constexpr float kDeathHoldSeconds = 0.5f;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    engine::Coroutine StartUnzoomCo(float from, float to);
    void StartUnzoom();
    void EndUnzoom();
    void Fadeout(float d);
    engine::Coroutine FadeoutCo(float d);
    /// The growth term for a snake of `totalBodyParts` that started with `initialBodyParts`.
    static float GrowthTerm(int totalBodyParts, int initialBodyParts);
    /// The camera's half height that shows `size` across the shorter side of a `screen`.
    static float HalfHeightFor(float size, engine::Vec2 screen);
    /// How far the fade-out has widened at `t` of `d` seconds: in step with t, except after a
    /// death, where it holds for kDeathHoldSeconds and then catches up by the same end.
    static float FadeoutProgress(float t, float d, bool afterDeath);

private:
    void ApplyViewSize();
};

}  // namespace Zendrik
