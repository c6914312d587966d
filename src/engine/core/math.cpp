/*
 * Holds angle and easing helpers, with angles in degrees. LerpAngle builds on DeltaAngle, and the
 * vector SmoothDamp runs the scalar one per axis.
 */
#include "engine/core/math.hpp"

namespace engine {

float Quat::ZAngle() const {
    // Rotation about z only: angle = 2·atan2(z, w). General rotations project onto the x-y plane.
    Vec3 fwd = Rotate({1, 0, 0});
    float deg = std::atan2(fwd.y, fwd.x) * kRad2Deg;
    // atan2 can give negative angles: -90 becomes 270. A tiny negative one can round up to exactly
    // 360, which the next check turns into 0.
    if (deg < 0) deg += 360.0f;
    if (deg >= 360.0f) deg -= 360.0f;
    return deg;
}

namespace math {

float SmoothStep(float a, float b, float t) {
    t = Clamp01(t);
    float s = t * t * (3.0f - 2.0f * t);
    return a + (b - a) * s;
}

float PingPong01(float v) { return PingPong(v, 1.0f); }

float PingPong(float t, float length) {
    float twice = length * 2.0f;
    // With length 1 and t 2.5, r is 0.5 and the result 0.5.
    float r = t - std::floor(t / twice) * twice;
    return length - std::fabs(r - length);
}

float DeltaAngle(float current, float target) {
    float d = target - current;
    // From 350 to 10, -340 becomes 20, the short way.
    d = d - std::floor(d / 360.0f) * 360.0f;  // [0, 360)
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float LerpAngle(float current, float target, float t) {
    return current + DeltaAngle(current, target) * Clamp01(t);
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}

}  // namespace math
}  // namespace engine
