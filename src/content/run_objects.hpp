#pragma once
// The objects that live for the whole run: the music player and the platform detector.
namespace engine {
class Runtime;
}

namespace content {
/// Creates them once; later scene loads find them still there. (The start-up scene will own this.)
void EnsureRunObjects(engine::Runtime& runtime);
}  // namespace content
