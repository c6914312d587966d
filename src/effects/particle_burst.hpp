#pragma once
// A one-shot spray of sprites: each particle flies out, shrinks or grows, and fades over its life.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace Zendrik {

struct BurstSettings {
    engine::Sprite texture;
    int count = 10;
    float lifetime = 0.5f;
    float speedMin = 1, speedMax = 3;
    float sizeStart = 0.5f, sizeEnd = 0.1f;
    engine::Color colorStart = engine::Color::White();
    engine::Color colorEnd = engine::Color::Clear();
    float spread = 360;  // degrees, centred on +y
    float gravity = 0;
    bool randomHue = false;
    int sortingOrder = 50;
};

class ParticleBurst : public engine::Component {
public:
    BurstSettings settings;
    /// With reduced motion, sparks are drawn this much smaller and show this much of their colour.
    static constexpr float kGentleSize = 0.6f;
    static constexpr float kGentleAlpha = 0.6f;
    /// How many sparks the burst shows.
    std::size_t ShownCount() const;

    void Awake() override;
    void Update() override;

private:
    struct Particle {
        engine::Ref<engine::SpriteRenderer> sprite;
        engine::Vec2 velocity;
        engine::Color tint = engine::Color::White();
    };
    std::vector<Particle> particles_;
    float age_ = 0;
    float alphaScale_ = 1;
};

}  // namespace Zendrik
