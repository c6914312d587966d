#pragma once
// Particle textures (white, tinted per particle) and the eight burst templates the match
// fires by burst id.
#include <string>
#include <vector>

#include "content/art/named_image.hpp"
#include "engine/core/math.hpp"

namespace Zendrik::art {

/// One burst: `count` particles leave the origin at once and fade out over `lifetime`.
/// Distances are in field units (a snake head is about one unit across), angles in degrees.
struct BurstTemplateArt {
    std::string name;
    std::string texture;     // catalogue name of a particle texture ("particle/spark", ...)
    int count = 0;
    float lifetime = 0;      // seconds each particle lives
    float speedMin = 0, speedMax = 0;   // units per second, drawn uniformly per particle
    float sizeStart = 0, sizeEnd = 0;   // sprite width in units over the particle's life
    engine::Color colorStart, colorEnd; // tint over the particle's life (alpha fades with it)
    float spread = 360;      // emission arc centred on +y; 360 sprays all around
    float gravity = 0;       // units per second squared toward −y (confetti falls)
    bool randomHue = false;  // each particle multiplies its tint by a random bright hue
};

inline constexpr int kBurstTemplateCount = 8;

/// Burst templates indexed by burst id 0..7.
std::vector<BurstTemplateArt> MakeBurstTemplates();

/// "particle/spark", "particle/ring", "particle/star", "particle/confetti", "particle/soft_dot".
std::vector<NamedImage> MakeParticleTextures();

}  // namespace Zendrik::art
