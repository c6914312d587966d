/*
 * Simulates playback without a device: each voice is a map entry with a clip, a gain and a
 * position in seconds. Start adds an entry, and Advance moves the positions on and erases voices
 * that run past their end, so being in the map is what playing means. Time passes only in Advance,
 * so without that call a voice stays put until Seek or Stop touches it.
 */
#include "engine/audio/null_mixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceId NullMixer::Start(const VoiceStart& start) {
    if (!start.clip.playable() || voices_.size() >= kMaxVoices) return 0;
    const double length = start.clip.length();
    const double offset = std::clamp(start.offset, 0.0, length);
    if (offset >= length) return 0;  // started past its end: over before it began
    // Ids count up from 1, which leaves 0 free to mean that nothing started.
    VoiceId id = ++lastId_;
    voices_[id] = Voice{start.clip, std::clamp(start.gain, 0.0f, 1.0f), start.loop, offset};
    return id;
}

void NullMixer::Stop(VoiceId voice) { voices_.erase(voice); }

void NullMixer::SetGain(VoiceId voice, float gain) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = std::clamp(gain, 0.0f, 1.0f);
}

void NullMixer::SetLoop(VoiceId voice, bool loop) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

void NullMixer::Seek(VoiceId voice, double seconds) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    const double length = it->second.clip.length();
    it->second.position = std::clamp(seconds, 0.0, length);
    // Seeking to the end finishes a voice that does not loop; a looping one goes back to 0.
    if (it->second.position >= length && !it->second.loop) voices_.erase(it);
    else if (it->second.position >= length) it->second.position = 0;
}

bool NullMixer::IsPlaying(VoiceId voice) const { return voices_.contains(voice); }

double NullMixer::Position(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0 : it->second.position;
}

void NullMixer::Advance(double unscaledSeconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(unscaledSeconds > 0)) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const double length = v.clip.length();
        v.position += unscaledSeconds;
        if (v.position < length) {
            ++it;
        } else if (v.loop) {
            // The overshoot is kept so loops stay in time: a 3 s clip at 2.5 s, advanced by 1 s,
            // lands at 0.5 s.
            v.position = std::fmod(v.position, length);
            ++it;
        } else {
            it = voices_.erase(it);
        }
    }
}

std::vector<NullMixer::VoiceView> NullMixer::Voices() const {
    std::vector<VoiceView> out;
    out.reserve(voices_.size());
    for (const auto& [id, v] : voices_) out.push_back({id, v.clip, v.gain, v.loop, v.position});
    return out;
}

}  // namespace engine
