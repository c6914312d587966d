/*
 * Removes objects after a delay, keeps an object over the head while leaving its own z alone, and
 * scrolls a texture.
 */
#include "effects/small_behaviours.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"

namespace Zendrik {

void FastDestroy::Start() { engine::Runtime::Current().Destroy(objectHandle(), delay); }

void SimpleFollow::Start() {
    if (engine::GameObject* head = engine::Runtime::Current().FindWithTag("PlayerHead")) targetToFollow = head->handle();
}

void SimpleFollow::LateUpdate() {
    engine::GameObject* head = targetToFollow.Get();
    if (!head) return;
    const engine::Vec3 at = head->transform().position();
    transform().SetPosition({at.x, at.y, transform().position().z});
}

void TextureScroller::Awake() { r = gameObject().GetComponent<engine::TiledRenderer>(); }

void TextureScroller::Update() {
    if (!r) return;
    const float t = engine::Time::time();
    // Taken from the absolute time, so frame rate has no effect on it: at 15 s the offset is (-1,
    // -0.6).
    r->SetTextureOffset("_MainTex", {t / -15.0f, t / -25.0f});
}

}  // namespace Zendrik
