#pragma once
// Draws a sprite at its object's world position, z rotation and scale.
#include <optional>

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

enum class SpriteDrawMode {
    Simple,  // the picture stretched over the draw size
    Sliced,  // 9-sliced by the sprite's border: corners keep their size (rounded panels)
};

class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite s, int order = 0) : sprite(s), sortingOrder(order) {}

    Sprite sprite;
    /// Multiplies the picture; alpha fades it.
    Color color = Color::White();
    /// Higher orders draw over lower ones; within an order the farther (larger z) draws first.
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    /// Size in world units before the object's scale; none: the sprite's own size in units.
    std::optional<Vec2> size;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;

    /// The drawn size in world units before the object's scale.
    Vec2 DrawSize() const;
};

}  // namespace engine
