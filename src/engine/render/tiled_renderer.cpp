/*
 * Reads and writes the material's texture offset under the one property name it accepts; under
 * another name a write changes no material state and logs only the first time, while a read
 * quietly gives a default Vec2.
 */
#include "engine/render/tiled_renderer.hpp"

#include "engine/core/log.hpp"

namespace engine {
namespace {
constexpr std::string_view kMainTexture = "_MainTex";
}

void TiledRenderer::SetTextureOffset(std::string_view property, Vec2 offset) {
    if (property != kMainTexture) {
        if (warnedBadProperty_) return;
        warnedBadProperty_ = true;  // once: a scroller calls this every frame
        Log("TiledRenderer on \"{0}\" has no texture property \"{1}\"", gameObject().name, property);
        return;
    }
    material_.textureOffset = offset;
}

Vec2 TiledRenderer::GetTextureOffset(std::string_view property) const {
    return property == kMainTexture ? material_.textureOffset : Vec2{};
}

}  // namespace engine
