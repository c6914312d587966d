#pragma once
// An axis-aligned rectangle, the unit every widget's layout is measured in.
#include <algorithm>

#include "engine/core/math.hpp"

namespace engine::ui {

struct Rect {
    Vec2 min;
    Vec2 max;

    static constexpr Rect FromMinSize(Vec2 min, Vec2 size) { return {min, min + size}; }
    constexpr Vec2 size() const { return max - min; }
    constexpr float width() const { return max.x - min.x; }
    constexpr float height() const { return max.y - min.y; }
    constexpr Vec2 center() const { return (min + max) * 0.5f; }
    /// Edges count as inside, so a press on the seam of two widgets lands on the top one.
    constexpr bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui
