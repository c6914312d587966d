#pragma once
// How a TiledRenderer fills its rectangle: a texture repeated `tiling` times and shifted by
// `textureOffset` (both in texture widths/heights, v up), tinted by `color`.
#include "engine/core/math.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

struct Material {
    Sprite texture;
    Vec2 textureOffset{0, 0};
    Vec2 tiling{1, 1};
    Color color = Color::White();
    bool operator==(const Material&) const = default;
};

}  // namespace engine
