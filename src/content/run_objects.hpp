#pragma once
// The objects that live for the whole run: the music player, the experience manager and the
// platform detector. The start-up scene makes them; tests that load a later scene directly make
// them first, as the start-up scene would have.
namespace engine {
class Runtime;
}

namespace content {
/// Creates whichever of them does not exist yet; they survive every later scene load.
void EnsureRunObjects(engine::Runtime& runtime);
}  // namespace content
