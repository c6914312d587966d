#pragma once
// The two music tracks, composed as note lists and rendered by our synthesizer. Both loop
// sample-exactly: their length is a whole number of bars, and every note and echo that
// rings past the end continues at the start.
#include "engine/audio/clip_data.hpp"

namespace Zendrik::sound {

/// "main": the menu track, relaxed (105 bpm, C major, 16 bars, about 36.6 s).
engine::ClipData MakeMenuMusic();
/// "loop": the match track, energetic (126 bpm, A minor, 20 bars, about 38.1 s).
engine::ClipData MakeMatchMusic();

}  // namespace Zendrik::sound
