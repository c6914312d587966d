#pragma once
// What plays sound: voices started from clips and steered by id. One backend is installed for
// the process (see Audio); sources speak only to this interface, never to a device library.
#include <cstddef>
#include <cstdint>

#include "engine/audio/audio_clip.hpp"

namespace engine {

/// Names one playing voice of a mixer; 0 is "no voice". Ids are never reused by a mixer, so an id
/// kept after its voice ended simply reports "not playing".
using VoiceId = std::uint64_t;

struct VoiceStart {
    AudioClip clip;
    float gain = 1;       // 0 (silent, still playing) to 1
    bool loop = false;
    double offset = 0;    // seconds into the clip
};

class AudioMixer {
public:
    virtual ~AudioMixer() = default;
    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// A readable name for log lines ("null", "OpenAL").
    virtual const char* BackendName() const = 0;
    /// Starts a voice; 0 when there is nothing to play or no voice is free.
    virtual VoiceId Start(const VoiceStart& start) = 0;
    /// Ends a voice at once; unknown or ended ids are ignored (as are they by every call below).
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void Seek(VoiceId voice, double seconds) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Seconds into the clip; 0 for an ended voice.
    virtual double Position(VoiceId voice) const = 0;
    /// Real (unscaled) time has passed; also where a backend reclaims finished voices.
    virtual void Advance(double unscaledSeconds) = 0;
    virtual std::size_t PlayingVoiceCount() const = 0;
};

}  // namespace engine
