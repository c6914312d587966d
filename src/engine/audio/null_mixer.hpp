#pragma once
// The headless backend: nothing is heard, but every voice keeps its place in time, so a track
// still ends after its length of real time has passed and the music logic can run unattended.
#include <map>
#include <vector>

#include "engine/audio/audio_mixer.hpp"

namespace engine {

class NullMixer : public AudioMixer {
public:
    /// As many voices as the device backend offers, so both drop sounds alike when flooded.
    static constexpr std::size_t kMaxVoices = 64;

    struct VoiceView {
        VoiceId id = 0;
        AudioClip clip;
        float gain = 0;
        bool loop = false;
        double position = 0;
    };

    const char* BackendName() const override { return "null"; }
    VoiceId Start(const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Seek(VoiceId voice, double seconds) override;
    bool IsPlaying(VoiceId voice) const override;
    double Position(VoiceId voice) const override;
    void Advance(double unscaledSeconds) override;
    std::size_t PlayingVoiceCount() const override { return voices_.size(); }

    /// The playing voices, oldest first: what tests inspect instead of listening.
    std::vector<VoiceView> Voices() const;

private:
    struct Voice {
        AudioClip clip;
        float gain = 0;
        bool loop = false;
        double position = 0;
    };
    std::map<VoiceId, Voice> voices_;
    VoiceId lastId_ = 0;
};

}  // namespace engine
