/*
 * DrawSize prefers the explicit size and otherwise asks the sprite registry.
 */
#include "engine/render/sprite_renderer.hpp"

#include "engine/render/sprite_registry.hpp"

namespace engine {

Vec2 SpriteRenderer::DrawSize() const { return size ? *size : SpriteRegistry::Instance().SizeInUnits(sprite); }

}  // namespace engine
