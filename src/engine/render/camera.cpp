/*
 * Converts between screen pixels and world positions for an orthographic view, and picks the
 * camera a frame is seen through. Cameras enter a process-wide list when enabled and leave it when
 * disabled or destroyed; main() searches that list. Both conversions share HalfExtents, so they
 * follow the current screen size.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/runtime.hpp"

namespace engine {
namespace {

// Enabled cameras in enable order. A registry rather than a scene search: gameplay asks for the
// main camera every frame and the scene holds thousands of objects.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void Unregister(Camera* c) { std::erase(Registry(), c); }

Vec2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

}  // namespace

Camera::~Camera() { Unregister(this); }

void Camera::OnEnable() {
    // Removing first keeps each camera in the list at most once.
    Unregister(this);
    Registry().push_back(this);
}

void Camera::OnDisable() { Unregister(this); }

Camera* Camera::main() {
    const Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : Registry()) {
        // The list is shared by all runtimes, so cameras of another one are passed over.
        if (&c->gameObject().runtime() != rt || !c->isActiveAndEnabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::Aspect() {
    Vec2 s = ScreenSize();
    return s.x / s.y;
}

Vec2 Camera::HalfExtents() const { return {orthographicSize * Aspect(), orthographicSize}; }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec2 size = ScreenSize();
    const Vec2 half = HalfExtents();
    // With a 1600×900 screen and half extents of 8 and 4.5, pixel (1200, 450) gives an offset of
    // (4, 0).
    const Vec3 offset{(screen.x / size.x * 2 - 1) * half.x, (screen.y / size.y * 2 - 1) * half.y, screen.z};
    return transform().position() + transform().rotation().Rotate(offset);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec2 size = ScreenSize();
    const Vec2 half = HalfExtents();
    const Quat r = transform().rotation();
    // For a unit quaternion the conjugate is the inverse rotation.
    const Quat inverse{-r.x, -r.y, -r.z, r.w};
    const Vec3 local = inverse.Rotate(world - transform().position());
    if (!(half.x > 0 && half.y > 0)) return {size.x * 0.5f, size.y * 0.5f, local.z};  // a view of no size
    return {(local.x / half.x + 1) * 0.5f * size.x, (local.y / half.y + 1) * 0.5f * size.y, local.z};
}

}  // namespace engine
