#pragma once
// Shakes its object for a while with a decaying random offset (nearby deaths).
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace Zendrik {

class CameraShaker : public engine::Component {
public:
    static inline CameraShaker* instance = nullptr;
    engine::Transform* camTransform = nullptr;
    float decreaseFactor = 1;
    engine::Vec3 originalPos{};
    float p = 0;
    bool isShaking = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    /// Starts a shake unless one is running (a second request is dropped).
    void PublicShake(float d, float power);
    void ForceShake(float d, float power);
    engine::Coroutine ShakeCo(float duration, float power);
};

}  // namespace Zendrik
