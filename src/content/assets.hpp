#pragma once
// The game's art and sound, painted and synthesized once per process and shared by every scene.
#include <memory>
#include <string_view>
#include <vector>

#include "effects/particle_burst.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/tiled_renderer.hpp"
#include "match/food_skin.hpp"

namespace content {

struct GameArt {
    std::vector<engine::Sprite> heads;
    std::vector<engine::Sprite> bodies;
    std::shared_ptr<const std::vector<Zendrik::FoodSkin>> foodSkins;
    std::vector<engine::Material> pits;
    std::vector<Zendrik::BurstSettings> bursts;  // by burst id
};

struct GameSounds {
    std::vector<engine::AudioClip> effects;  // by sound id
    engine::AudioClip menuMusic;
    engine::AudioClip matchMusic;
};

/// Starts painting and synthesizing on the job pool's threads and returns at once, so the work
/// overlaps whatever the caller does before its first Art() or Sounds() (opening the profile or
/// a window). Optional: without it the first Art() or Sounds() does it all.
void BeginGenerating();
/// Paints every sprite into the sprite registry on first use (with the sound: one batch over the cores).
const GameArt& Art();
/// Synthesizes every clip on first use (with the art).
const GameSounds& Sounds();
/// A catalogue sprite by name ("ui/panel", "field/crown"); logs and returns none when unknown.
engine::Sprite SpriteNamed(std::string_view name);

}  // namespace content
