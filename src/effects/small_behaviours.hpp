#pragma once
// Small scene behaviours of the match: timed removal, following the head, a scrolling texture.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/tiled_renderer.hpp"

namespace Zendrik {

/// Removes its object `delay` seconds after its first frame (how bursts disappear).
class FastDestroy : public engine::Component {
public:
    float delay = 0.5f;
    void Start() override;
};

/// Keeps its object over the player's head, looked up once on the first frame.
class SimpleFollow : public engine::Component {
public:
    engine::ObjectHandle targetToFollow;
    void Start() override;
    void LateUpdate() override;
};

/// Slides its renderer's texture continuously: a 15 s cycle across, 25 s down.
class TextureScroller : public engine::Component {
public:
    engine::Ref<engine::TiledRenderer> r;
    void Awake() override;
    void Update() override;
};

}  // namespace Zendrik
