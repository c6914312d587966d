#pragma once
// The device backend: OpenAL (openal-soft on desktops, the browser's audio through the same API
// in a web build). Runs on the main thread only; the library mixes on its own.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.hpp"

namespace engine {

class OpenAlMixer : public AudioMixer {
public:
    /// Sources asked of the library; openal-soft offers far more, a browser fewer.
    static constexpr std::size_t kMaxVoices = 64;

    /// The default output device, or null when there is none (a machine without a sound card).
    static std::unique_ptr<OpenAlMixer> Open();
    /// The default device when there is one, else the null backend after one log line.
    static std::unique_ptr<AudioMixer> OpenOrNull();

    struct Device;  // the library's device and context, kept out of this header
    class Key {     // only Open() may build one
        friend class OpenAlMixer;
        Key() = default;
    };
    OpenAlMixer(Key, std::unique_ptr<Device> device);
    ~OpenAlMixer() override;

    const char* BackendName() const override { return "OpenAL"; }
    VoiceId Start(const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Seek(VoiceId voice, double seconds) override;
    bool IsPlaying(VoiceId voice) const override;
    double Position(VoiceId voice) const override;
    void Advance(double unscaledSeconds) override;
    std::size_t PlayingVoiceCount() const override;

private:
    struct Voice {
        std::uint32_t source = 0;
        AudioClip clip;  // keeps the samples (and so the buffer) alive while the voice plays
    };
    struct Buffer {
        std::weak_ptr<const ClipData> clip;
        std::uint32_t buffer = 0;
    };

    /// The library's buffer for a clip, uploaded on first use; 0 when it cannot be made.
    std::uint32_t BufferFor(const AudioClip& clip);
    /// A source not in use, or 0 when all are busy.
    std::uint32_t FreeSource();
    const Voice* Find(VoiceId voice) const;
    void Release(std::map<VoiceId, Voice>::iterator it);
    /// Frees buffers whose clips no longer exist (no voice can be using them).
    void SweepBuffers();

    std::unique_ptr<Device> device_;
    std::vector<std::uint32_t> idleSources_;
    std::size_t sourceCount_ = 0;
    std::map<VoiceId, Voice> voices_;
    std::map<const ClipData*, Buffer> buffers_;
    VoiceId lastId_ = 0;
};

}  // namespace engine
