#pragma once
// While the player boosts, a light runs down the whole body: a soft glow under every segment,
// pulsing from the head toward the tail, that fades in with the boost and out after it.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace Zendrik {

/// The glow drawn under one segment; its own kind, so it is told apart from the segment's skin.
class BoostGlowSprite : public engine::SpriteRenderer {
public:
    using engine::SpriteRenderer::SpriteRenderer;
};

class BoostGlowController : public engine::Component {
public:
    engine::Sprite glowSprite;
    engine::Color tint{1, 0.9f, 0.55f, 0.85f};
    /// Under the segments' own pictures.
    int sortingOrder = 0;
    /// The glow's width over the segment's.
    float sizeOverSegment = 2.1f;
    /// Seconds the glow takes to come up or die away.
    float fadeSeconds = 0.15f;

    /// 0 (no glow) to 1 (full glow), following the boost.
    float strength() const { return strength_; }
    /// The brightness of the glow on segment `index` at `time`, for a glow at full strength.
    static float PulseAt(int index, float time);

    void LateUpdate() override;

private:
    void HideAll();
    float strength_ = 0;
    std::vector<engine::Ref<BoostGlowSprite>> glows_;  // by segment index
};

}  // namespace Zendrik
