/*
 * Builds a burst's sparks once as child objects with random directions, speeds and rotations, then
 * moves, resizes and recolours them together from one shared age. Awake reads the settings, so
 * they must be filled in before it runs. The sparks are not destroyed here when the burst ends;
 * they are only switched off.
 */
#include "effects/particle_burst.hpp"

#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "menu/settings_player.hpp"

namespace Zendrik {

namespace {
// Turns a hue from 0 to 1 into a fully saturated colour by clamping three shifted ramps. For
// example, 0 gives red (1, 0, 0), 1/6 yellow (1, 1, 0) and 1/3 green (0, 1, 0).
engine::Color BrightHue(float h) {
    const float r = std::fabs(h * 6 - 3) - 1, g = 2 - std::fabs(h * 6 - 2), b = 2 - std::fabs(h * 6 - 4);
    return {engine::math::Clamp01(r), engine::math::Clamp01(g), engine::math::Clamp01(b), 1};
}
}  // namespace

void ParticleBurst::Awake() {
    engine::Runtime& rt = gameObject().runtime();
    // Reduced motion: every other spark hidden, the rest smaller and fainter. The sparks
    // themselves, their draws and their flight stay as they are, so the setting changes only what
    // is seen, never the match.
    const bool gentle = PlayerSettings::ReducedMotion();
    alphaScale_ = gentle ? kGentleAlpha : 1.0f;
    particles_.reserve(static_cast<std::size_t>(settings.count));
    for (int i = 0; i < settings.count; ++i) {
        engine::GameObject& p = rt.CreateObject("Spark", objectHandle());
        auto& sr = p.AddComponent<engine::SpriteRenderer>(settings.texture);
        sr.sortingOrder = settings.sortingOrder;
        const float drawn = gentle ? kGentleSize : 1.0f;
        sr.size = engine::Vec2{drawn, drawn};  // sizes in the settings are in field units
        // Only the renderer is turned off, so a hidden spark still makes its draws below and still
        // moves; of 10 sparks, those at 1, 3, 5, 7 and 9 are hidden.
        if (gentle && i % 2 == 1) sr.SetEnabled(false);
        // Centred on straight up: a spread of 60 gives angles from 60 to 120 degrees, and 360
        // covers the full circle.
        const float angle = (90.0f + engine::Random::Range(-settings.spread * 0.5f, settings.spread * 0.5f)) * engine::kDeg2Rad;
        const float speed = engine::Random::Range(settings.speedMin, settings.speedMax);
        Particle particle;
        particle.sprite = &sr;
        particle.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        if (settings.randomHue) particle.tint = BrightHue(engine::Random::Value());
        p.transform().SetLocalEulerZ(engine::Random::Range(0.0f, 360.0f));
        particles_.push_back(particle);
    }
    // Gives the sparks their starting size and colour at once instead of leaving the renderer's
    // defaults until the next update.
    Update();
}

std::size_t ParticleBurst::ShownCount() const {
    std::size_t n = 0;
    for (const Particle& p : particles_)
        if (const engine::SpriteRenderer* sr = p.sprite.Get(); sr && sr->enabled()) ++n;
    return n;
}

void ParticleBurst::Update() {
    const float dt = engine::Time::deltaTime();
    age_ += dt;
    // Without a positive lifetime the burst is over at once, and the loop below switches its
    // sparks off.
    const float life = settings.lifetime > 0 ? engine::math::Clamp01(age_ / settings.lifetime) : 1.0f;
    const float size = engine::math::Lerp(settings.sizeStart, settings.sizeEnd, life);
    engine::Color c = engine::math::Lerp(settings.colorStart, settings.colorEnd, life);
    for (Particle& p : particles_) {
        engine::SpriteRenderer* sr = p.sprite.Get();
        if (!sr) continue;
        p.velocity.y -= settings.gravity * dt;
        engine::Transform& t = sr->transform();
        // The flight is in the burst's local space, so the burst's own rotation and scale also
        // turn and stretch the spray.
        t.SetLocalPosition(t.localPosition() + engine::Vec3(p.velocity * dt));
        t.SetLocalScale({size, size, 1});
        // The tint multiplies the shared colour ramp; it stays white, which changes nothing,
        // unless random hues are on.
        sr->color = {c.r * p.tint.r, c.g * p.tint.g, c.b * p.tint.b, c.a * alphaScale_};
        sr->gameObject().SetActive(life < 1.0f);
    }
}

}  // namespace Zendrik
