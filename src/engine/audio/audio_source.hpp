#pragma once
// A sound emitter on a scene object: one main clip (Play/Stop, optionally looping) plus a few
// overlapping fire-and-forget one-shots. Changes reach the backend at once, so no per-frame
// step is needed; disabling or destroying the source silences it.
#include <cstddef>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/core/component.hpp"

namespace engine {

class AudioSource : public Component {
public:
    /// One-shots that may overlap on one source; a further one replaces the oldest still playing.
    static constexpr std::size_t kMaxOneShots = 8;

    const AudioClip& clip() const { return clip_; }
    /// A different clip stops what the main voice plays; the same clip changes nothing.
    void SetClip(AudioClip clip);
    float volume() const { return volume_; }
    /// Clamped to [0, 1]; applies to the main voice and every one-shot at once.
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    /// A muted source keeps playing silently, so its position and end stay where they would be.
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    /// The main clip is playing (one-shots are not counted).
    bool isPlaying() const;
    /// Seconds into the main clip; while stopped, where the next Play starts.
    float time() const;
    void SetTime(float seconds);

    /// Starts the main clip from `time()` (0 unless set), replacing what it played.
    /// Nothing happens on a disabled source or without a clip.
    void Play();
    /// Stops the main clip and every one-shot.
    void Stop();
    /// Plays `clip` once at volume() × volumeScale beside whatever else plays.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    /// One-shots still playing.
    std::size_t playingOneShots() const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId voice = 0;
        float scale = 1;
    };
    float Gain(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
    /// Drops ids of voices that ended or belong to a replaced backend.
    void Prune() const;
    void PushGains();

    AudioClip clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    float startTime_ = 0;
    mutable VoiceId main_ = 0;
    mutable std::vector<OneShot> oneShots_;
    mutable std::uint64_t generation_ = 0;
};

}  // namespace engine
