#pragma once
// One body segment: trails the part ahead of it with damped smoothing.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace Zendrik {

class Snake;

class BodypartController : public engine::Component {
public:
    std::int32_t partIndex = 0;
    engine::ObjectHandle owner;
    engine::ObjectHandle target;
    engine::Ref<engine::SpriteRenderer> bodyShape;
    float velX = 0;
    float velY = 0;
    float rotDump = 10;

    void LateUpdate() override { SmoothFollow(); }
    void SmoothFollow();
    /// The snake this segment belongs to, or null once its head is gone.
    Snake* OwnerSnake() const { return ownerSnake_ && owner.Get() ? ownerSnake_ : FindOwnerSnake(); }

private:
    Snake* FindOwnerSnake() const;
    mutable Snake* ownerSnake_ = nullptr;  // cached; trusted only while `owner` tests alive
};

}  // namespace Zendrik
