#pragma once
// Writes a clip as a 16-bit PCM WAV file, for listening to the synthesized sounds.
#include <string>

#include "engine/audio/clip_data.hpp"

namespace Zendrik::sound {

/// false (with a message in *error when given) when the clip is malformed or the file can't be written.
bool WriteWav(const engine::ClipData& clip, const std::string& path, std::string* error = nullptr);

}  // namespace Zendrik::sound
