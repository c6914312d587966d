#pragma once
// An orthographic camera looking along +z at the x-y field. The view is centred on the camera's
// x, y (turned by its z rotation); objects with a larger z are farther away.
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;
    ~Camera() override;

    /// Half the view height in world units.
    float orthographicSize = 5;
    /// What the field shows where nothing is drawn.
    Color backgroundColor{0.05f, 0.06f, 0.1f, 1};

    /// The enabled camera on an object tagged "MainCamera", else the first enabled camera; null
    /// when the current runtime has none.
    static Camera* main();

    /// Screen width over height (engine::Screen).
    static float Aspect();
    /// Half the view width and height in world units.
    Vec2 HalfExtents() const;

    /// Screen pixels (origin bottom-left, y up; z: distance in front of the camera) → world.
    /// The result's z is the camera's z plus the given z.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// World → screen pixels; z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
