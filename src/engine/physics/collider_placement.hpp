#pragma once
// Private to the colliders and the physics system: a volume's place and size from its object's,
// worked out alike by the collider's own sync and the system's sync of many at once.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/bit_cast.hpp"
#include "engine/core/math.hpp"
#include "engine/core/transform.hpp"

namespace engine::detail {

/// offset == Vec3{} (±0 in every component, no NaN) from the bits, without a branch per component:
/// every volume asks it at every step.
[[gnu::always_inline]] inline bool NoOffset(Vec3 offset) {
    const std::uint32_t bits =
        BitCast<std::uint32_t>(offset.x) | BitCast<std::uint32_t>(offset.y) | BitCast<std::uint32_t>(offset.z);
    return (bits << 1) == 0;
}
// Shared by the getters and by Sync, which runs for every volume at every step.
[[gnu::always_inline]] inline Vec2 CenterInWorld(const Transform& t, Vec3 offset) {
    // Without an offset the centre is the object's position, which is inline for objects under
    // identity parents (every segment and pellet) and the same value as the full arithmetic.
    if (NoOffset(offset)) return t.position().xy();
    return t.TransformPoint(offset).xy();
}
[[gnu::always_inline]] inline float RadiusForScale(float radius, Vec2 scale) {
    return radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
}
[[gnu::always_inline]] inline float RadiusInWorld(const Transform& t, float radius) {
    return RadiusForScale(radius, t.lossyScale().xy());
}

}  // namespace engine::detail
