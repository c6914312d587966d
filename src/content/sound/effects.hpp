#pragma once
// The sound effects, indexed by sound id (0..16). Id 7 is the boost loop and is seamless;
// ids 5, 6, 9 and 14 are not played by any event and hold quiet, distinct blips.
#include <vector>

#include "engine/audio/clip_data.hpp"

namespace Zendrik::sound {

inline constexpr int kEffectCount = 17;
inline constexpr int kBoostLoopId = 7;

std::vector<engine::ClipData> MakeEffectClips();
/// One effect by sound id, synthesized on its own; an id outside 0..kEffectCount-1 gives an empty clip.
engine::ClipData MakeEffectClip(int id);

}  // namespace Zendrik::sound
