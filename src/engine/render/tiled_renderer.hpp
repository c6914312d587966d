#pragma once
// A rectangle of a given world size filled with a repeating texture (the scrolling field floor,
// the arena border). Tiled textures wrap on the GPU, so each distinct texture is a draw call of
// its own rather than part of a sprite atlas page.
#include <string_view>

#include "engine/core/game_object.hpp"
#include "engine/render/material.hpp"

namespace engine {

class TiledRenderer : public Component {
public:
    TiledRenderer() = default;
    TiledRenderer(Material m, Vec2 worldSize) : size(worldSize), material_(m) {}

    /// World units before the object's scale, centred on the object.
    Vec2 size{10, 10};
    int sortingOrder = 0;

    const Material& material() const { return material_; }
    void SetMaterial(const Material& m) { material_ = m; }
    /// Only "_MainTex" exists; any other name changes nothing and logs one line (once).
    void SetTextureOffset(std::string_view property, Vec2 offset);
    Vec2 GetTextureOffset(std::string_view property) const;

private:
    Material material_;
    bool warnedBadProperty_ = false;
};

}  // namespace engine
