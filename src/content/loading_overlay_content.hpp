#pragma once
// The match's loading overlay: the game's title over the night arena, covering the field while
// the match scene settles, then fading away.
namespace engine {
class Runtime;
}

namespace content {

void BuildLoadingOverlay(engine::Runtime& runtime);

}  // namespace content
