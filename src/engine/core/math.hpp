#pragma once
// Vectors, rotations, colours and the interpolation helpers every gameplay system shares.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/bit_cast.hpp"

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Unit vector in the same direction; the zero vector when too short to normalise.
    Vec2 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
    }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
inline constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? Vec3{x / m, y / m, z / m} : Vec3{};
    }
    /// The shared "no position" convention: squared length below 1e-10.
    constexpr bool IsZero() const { return SqrMagnitude() < 1e-10f; }
    static constexpr Vec3 Zero() { return {}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};
inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
inline constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
inline float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
inline constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

/// Unit quaternion rotation (x, y, z, w).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const Quat&) const = default;
    static constexpr Quat Identity() { return {}; }
    /// Rotation about the z axis by `degrees` (counter-clockwise seen from +z).
    static Quat FromZ(float degrees) {
        float h = degrees * kDeg2Rad * 0.5f;
        return {0, 0, std::sin(h), std::cos(h)};
    }
    /// The z angle in degrees within [0, 360), as an editor shows a 2D rotation.
    float ZAngle() const;
    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    /// v' = v + 2w(q×v) + 2q×(q×v); inline, since every world position walks it once per parent.
    Vec3 Rotate(Vec3 v) const {
        const Vec3 t{2 * (y * v.z - z * v.y), 2 * (z * v.x - x * v.z), 2 * (x * v.y - y * v.x)};
        const Vec3 c{y * t.z - z * t.y, z * t.x - x * t.z, x * t.y - y * t.x};
        return v + t * w + c;
    }
    Quat Normalized() const {
        const float m = std::sqrt(x * x + y * y + z * z + w * w);
        if (m < 1e-12f) return Identity();
        return {x / m, y / m, z / m, w / m};
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color FromRgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

namespace math {

inline constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

/// a + (b - a)·t with t clamped to [0, 1].
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
inline constexpr Color Lerp(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
/// Like Lerp but t is not clamped.
inline constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
inline constexpr float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

/// s = 3t² − 2t³ of the clamped t, applied between a and b.
float SmoothStep(float a, float b, float t);
/// v folded into [0, 2) by whole multiples of 2, then 1 − |that − 1|.
float PingPong01(float v);
/// Ping-pong of t over [0, length].
float PingPong(float t, float length);
/// The difference target − current brought into (−180, 180].
float DeltaAngle(float current, float target);
/// Angle interpolation along the shorter way (t clamped to [0, 1]).
float LerpAngle(float current, float target, float t);
/// Component-wise blend of two quaternions (t clamped to [0, 1]), not yet normalised: for a
/// placement that normalises what it is given anyway.
inline Quat BlendUnnormalized(Quat a, Quat b, float t) {
    t = Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
/// Component-wise blend of two unit quaternions, normalised (t clamped to [0, 1]).
inline Quat Slerp(Quat a, Quat b, float t) { return BlendUnnormalized(a, b, t).Normalized(); }

/// What critically damped smoothing with one smooth time over one frame time works out before
/// it looks at any value: two divisions, which many values smoothed alike can share.
struct SmoothDampFactors {
    float omega = 0, decay = 0;
};
inline SmoothDampFactors SmoothDampFactorsFor(float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}
/// SmoothDamp with the factors of its smooth time and `dt` worked out beforehand.
/// Inline: every body segment calls it twice a frame.
inline float SmoothDamp(float current, float target, float& velocity, SmoothDampFactors factors, float dt) {
    const float omega = factors.omega, e = factors.decay;
    const float change = current - target;
    const float k = (velocity + omega * change) * dt;
    velocity = (velocity - omega * k) * e;
    const float result = target + (change + k) * e;
    // Overshot: stop on the target, where the velocity (result − target) / dt is 0. Selected by
    // bit masks rather than a branch, which the compiler would keep: a trailing segment passes
    // its target about every other frame, so the branch would be mispredicted half the time.
    const bool overshot = (target - current > 0.0f) == (result > target);
    const std::uint32_t keep = 0u - static_cast<std::uint32_t>(!overshot);
    velocity = BitCast<float>(BitCast<std::uint32_t>(velocity) & keep);
    return BitCast<float>((BitCast<std::uint32_t>(result) & keep) |
                                (BitCast<std::uint32_t>(target) & ~keep));
}
/// Critically damped smoothing toward `target` with smooth time `smoothTime` and no speed cap.
/// `velocity` is the caller's per-axis state kept between frames.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    return SmoothDamp(current, target, velocity, SmoothDampFactorsFor(smoothTime, dt), dt);
}
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt);

/// Largest integer not above v / v with its fraction dropped toward zero.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int TruncToInt(float v) { return static_cast<int>(std::trunc(v)); }

inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace math
}  // namespace engine
