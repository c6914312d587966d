#pragma once
// Marks the spot where the player's snake died: a flash and a ring that sweeps outward from it,
// shown over the death's particle burst while the camera holds on the spot.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace Zendrik {

/// Watches the player's head and puts `markTemplate` where it was when it disappears at the
/// match's end (a snake that lives through the end by the clock leaves no mark).
class DeathMarkController : public engine::Component {
public:
    engine::Prefab markTemplate;

    /// The mark left by the last death, while it lasts.
    engine::ObjectHandle mark;

    void LateUpdate() override;

private:
    engine::Vec3 lastHeadPosition_{};
    bool sawHead_ = false;
    bool marked_ = false;
};

/// The mark's own animation: the flash bursts and fades fast, the ring widens and fades slower.
/// Plain curves of its age, no random draws, so a match plays the same with or without it.
class DeathMarkAnimation : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> flash;
    engine::Ref<engine::SpriteRenderer> ring;
    float lifetime = 0.9f;
    /// Diameters in field units.
    float ringStart = 1.0f, ringEnd = 9.0f;
    float flashSize = 5.0f;

    void Start() override { Apply(); }
    void Update() override;

private:
    void Apply();
    float age_ = 0;
};

}  // namespace Zendrik
