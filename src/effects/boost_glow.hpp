#pragma once
// While a snake boosts, a light runs down its whole body: a soft glow under every segment,
// pulsing from the head toward the tail, that fades in with the boost and out after it. The
// player's snake always shows it; bots show it while they are within the camera's sight.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace Zendrik {

class Snake;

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
    /// Bots this far outside the view (field units) are not lit.
    float sightMargin = 6;

    /// 0 (no glow) to 1 (full glow) for the snake with this head; 0 for one not lit.
    float StrengthOf(engine::ObjectHandle head) const;
    /// The brightness of the glow on segment `index` at `time`, for a glow at full strength.
    static float PulseAt(int index, float time);
    /// With reduced motion the glow holds at this level instead of pulsing.
    static constexpr float kSteadyPulse = 0.8f;

    void LateUpdate() override;

private:
    struct Trail {
        engine::ObjectHandle head;
        float strength = 0;
        bool seen = false;  // a candidate this frame
        std::vector<engine::Ref<BoostGlowSprite>> glows;  // by segment index
    };
    void Light(Trail& trail, const Snake* snake, float dt, float time);
    static void Hide(Trail& trail);
    Trail& TrailOf(engine::ObjectHandle head);
    std::vector<Trail> trails_;
};

}  // namespace Zendrik
