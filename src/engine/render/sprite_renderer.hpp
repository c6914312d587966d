#pragma once
// Draws a sprite at its object's world position, z rotation and scale.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite s, int order = 0) : sprite(s), sortingOrder(order) {}
    Sprite sprite;
    Color color = Color::White();
    /// Higher orders draw on top; within one order the far side (larger z) draws first.
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    /// World size at scale 1; zero uses the sprite's own size in units.
    Vec2 size{};
};

}  // namespace engine
