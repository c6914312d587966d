#pragma once
// The preview snake outside the match: a head and a row of segments trailing to its left, dressed
// in the skin in use and re-dressed with every skin the shop's player taps. It neither steers nor
// eats; the scene moves its head and the segments ripple after it.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace Zendrik {

class DemoSnake : public engine::Component {
public:
    static constexpr std::int32_t kPreviewBodyparts = 15;
    /// Each segment starts this far to the left of the one before it (of the snake, for the first).
    static constexpr float kSegmentSpacing = 0.75f;
    /// Each later segment lies this much farther back than the one before it.
    static constexpr float kDepthStep = 0.0001f;

    // Scene fields.
    engine::Ref<engine::SpriteRenderer> headShape;
    engine::ObjectHandle headPart;
    /// The segment template; it carries a DemoBodypart.
    engine::Prefab bodyPart;
    engine::ObjectHandle bodyPartsHolder;

    std::int32_t totalBodyParts = 0;
    std::vector<engine::ObjectHandle> bodyParts;
    engine::ObjectHandle lastBodypart;
    /// The skin the snake was built with; segments added later wear it whatever was previewed.
    std::int32_t skinID = 0;

    void Awake() override;
    void Start() override { CreateDemoSnake(kPreviewBodyparts); }

    /// Dresses the head and adds that many segments, one per frame.
    void CreateDemoSnake(std::int32_t totalBodyparts);
    /// Adds `amount` more segments, one per frame.
    void AddBodypart(std::int32_t amount);
    /// Re-dresses the head and every existing segment with another skin.
    void PreviewSkin(std::int32_t id);

    engine::Coroutine AddBodypartCo(std::int32_t amount);
    /// One segment behind the last, following it; nothing without a holder.
    void AddBodypartMain();
};

}  // namespace Zendrik
