/*
 * Adds the service objects of a scene, each under its own name in the given runtime. Nothing here
 * looks for an existing one, so a second call adds a second object.
 */
#include "content/scene_common.hpp"

#include "audio/sfx_player.hpp"
#include "content/assets.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/event_system.hpp"
#include "menu/init_loader.hpp"

namespace content {

void AddInitGuard(engine::Runtime& rt) { rt.CreateObject("InitLoader").AddComponent<Zendrik::InitLoader>(); }

void AddEventSystem(engine::Runtime& rt) { rt.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>(); }

void AddSfxPlayer(engine::Runtime& rt) {
    engine::GameObject& sfx = rt.CreateObject("SfxPlayer");
    // Both sources sit on one object, so the player is given each by pointer; a lookup by type
    // could not tell them apart.
    auto& oneshot = sfx.AddComponent<engine::AudioSource>();
    auto& looped = sfx.AddComponent<engine::AudioSource>();
    auto& player = sfx.AddComponent<Zendrik::SfxPlayer>();
    player.availableSfx = Sounds().effects;
    player.oneshotAso = &oneshot;
    player.loopedAso = &looped;
}

}  // namespace content
