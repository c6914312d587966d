#pragma once
// Frame time as gameplay reads it: always from the loop, never from a wall clock.
#include "engine/core/runtime.hpp"

namespace engine {

struct Time {
    /// Duration of this frame in scaled seconds (the fixed step inside FixedUpdate).
    static float deltaTime() { return Runtime::Current().time().deltaTime; }
    static float unscaledDeltaTime() { return Runtime::Current().time().unscaledDeltaTime; }
    /// Scaled seconds since the game started.
    static float time() { return static_cast<float>(Runtime::Current().time().time); }
    static float timeSinceLevelLoad() { return Runtime::Current().timeSinceLevelLoad(); }
    static float timeScale() { return Runtime::Current().time().timeScale; }
    static void SetTimeScale(float scale) { Runtime::Current().time().timeScale = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return Runtime::Current().time().fixedDeltaTime; }
    static std::int64_t frameCount() { return Runtime::Current().time().frameCount; }
};

}  // namespace engine
