#pragma once
// With the colour-safe setting, a contrasting rim around every segment of the player's snake, so
// it stands out from the bots by shape and brightness rather than by hue.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace Zendrik {

/// The rim under one segment; its own kind, so it is told apart from the segment's skin.
class PlayerOutlineSprite : public engine::SpriteRenderer {
public:
    using engine::SpriteRenderer::SpriteRenderer;
};

class PlayerOutlineController : public engine::Component {
public:
    engine::Sprite discSprite;
    /// Above the boost's light, under the segments' own pictures.
    int sortingOrder = 9;
    /// The rim's width over the segment's.
    float sizeOverSegment = 1.3f;

    void LateUpdate() override;
    /// Segments of the player's snake that show a rim now.
    int OutlinedSegments() const;

private:
    std::vector<engine::Ref<PlayerOutlineSprite>> rims_;
};

}  // namespace Zendrik
