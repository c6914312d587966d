#pragma once
// An orthographic camera looking down -z onto the field.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Camera : public Component {
public:
    /// Half the visible height in world units.
    float orthographicSize = 5;
    Color backgroundColor{0.05f, 0.06f, 0.1f, 1};

    /// The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main();
    /// Screen pixels (origin bottom-left) to a world point; screen z is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// Visible half extents in world units for the current screen aspect.
    Vec2 HalfExtents() const;
};

}  // namespace engine
