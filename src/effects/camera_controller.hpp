#pragma once
// The match camera: follows the player's head, widens as the snake grows, unzooms and fades out.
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
};

}  // namespace Zendrik
