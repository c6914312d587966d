#pragma once
// A rectangle whose material's texture repeats and can scroll (the field's background).
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

struct Material {
    Sprite texture;
    Vec2 textureOffset{};
    /// Repeats of the texture across the rectangle.
    Vec2 tiling{1, 1};
    Color color = Color::White();
};

class TiledRenderer : public Component {
public:
    /// World size of the rectangle at scale 1.
    Vec2 size{10, 10};
    int sortingOrder = 0;

    const Material& material() const { return material_; }
    /// Takes another material; the current texture offset goes with the old one.
    void SetMaterial(const Material& m) { material_ = m; }
    /// Only "_MainTex" is a texture property here; other names change nothing.
    void SetTextureOffset(std::string_view property, Vec2 offset) {
        if (property == "_MainTex") material_.textureOffset = offset;
    }

private:
    Material material_;
};

}  // namespace engine
