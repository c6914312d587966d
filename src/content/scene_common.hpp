#pragma once
// Pieces every scene of the game puts in: the start-up guard, the pointer routing and the scene's
// sound-effect player.
namespace engine {
class Runtime;
}

namespace content {

/// Sends a run that did not begin in "Init" back there (see Zendrik::InitLoader).
void AddInitGuard(engine::Runtime& runtime);
/// Routes the pointer to the scene's widgets.
void AddEventSystem(engine::Runtime& runtime);
/// The scene's sound-effect player with every effect clip.
void AddSfxPlayer(engine::Runtime& runtime);

}  // namespace content
