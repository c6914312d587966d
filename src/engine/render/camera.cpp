#include "engine/render/camera.hpp"

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

Camera* Camera::main() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    if (GameObject* tagged = rt->FindWithTag("MainCamera"))
        if (Camera* c = tagged->GetComponent<Camera>(); c && c->enabled()) return c;
    return rt->FindObjectOfType<Camera>();
}

Vec2 Camera::HalfExtents() const {
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    return {orthographicSize * aspect, orthographicSize};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec2 half = HalfExtents();
    const Vec3 at = transform().position();
    const float nx = screen.x / static_cast<float>(Screen::width()) * 2.0f - 1.0f;
    const float ny = screen.y / static_cast<float>(Screen::height()) * 2.0f - 1.0f;
    return {at.x + nx * half.x, at.y + ny * half.y, at.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec2 half = HalfExtents();
    const Vec3 at = transform().position();
    const float nx = (world.x - at.x) / half.x;
    const float ny = (world.y - at.y) / half.y;
    return {(nx + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
            (ny + 1.0f) * 0.5f * static_cast<float>(Screen::height()), world.z - at.z};
}

}  // namespace engine
