/*
 * Plays one main voice plus a capped list of one-shots through the installed mixer, holding only
 * voice ids. Voices end and backends change without telling the source, so methods call Prune
 * before they rely on those ids. Volume and mute changes are pushed to the voices already playing.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>

#include "engine/audio/audio.hpp"

namespace engine {

void AudioSource::Prune() const {
    AudioMixer& mixer = Audio::Mixer();
    // Ids from a replaced backend mean nothing to the new one and could match its voices, so they
    // are forgotten without being stopped.
    if (generation_ != Audio::BackendGeneration()) {
        generation_ = Audio::BackendGeneration();
        main_ = 0;
        oneShots_.clear();
        return;
    }
    if (main_ != 0 && !mixer.IsPlaying(main_)) main_ = 0;
    std::erase_if(oneShots_, [&](const OneShot& s) { return !mixer.IsPlaying(s.voice); });
}

void AudioSource::PushGains() {
    Prune();
    AudioMixer& mixer = Audio::Mixer();
    if (main_ != 0) mixer.SetGain(main_, Gain(1));
    for (const OneShot& s : oneShots_) mixer.SetGain(s.voice, Gain(s.scale));
}

void AudioSource::SetClip(AudioClip clip) {
    // Setting the same clip again leaves its voice running; a different clip stops the main voice
    // but not the one-shots.
    if (clip == clip_) return;
    Prune();
    if (main_ != 0) Audio::Mixer().Stop(main_);
    main_ = 0;
    startTime_ = 0;
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    PushGains();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    Prune();
    if (main_ != 0) Audio::Mixer().SetLoop(main_, loop_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    PushGains();
}

bool AudioSource::isPlaying() const {
    Prune();
    return main_ != 0;
}

float AudioSource::time() const {
    Prune();
    return main_ != 0 ? static_cast<float>(Audio::Mixer().Position(main_)) : startTime_;
}

void AudioSource::SetTime(float seconds) {
    Prune();
    // With no clip the length is 0, so the time becomes 0. When nothing is playing, the time is
    // kept for the next Play.
    const float t = std::clamp(seconds, 0.0f, static_cast<float>(clip_.length()));
    if (main_ != 0) Audio::Mixer().Seek(main_, t);
    else startTime_ = t;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    Prune();
    AudioMixer& mixer = Audio::Mixer();
    if (main_ != 0) mixer.Stop(main_);
    // The stored start time serves one Play only; it is cleared below, so the next Play begins at
    // 0 unless SetTime is called again.
    main_ = mixer.Start(VoiceStart{clip_, Gain(1), loop_, startTime_});
    startTime_ = 0;
}

void AudioSource::Stop() {
    Prune();
    AudioMixer& mixer = Audio::Mixer();
    if (main_ != 0) mixer.Stop(main_);
    for (const OneShot& s : oneShots_) mixer.Stop(s.voice);
    main_ = 0;
    oneShots_.clear();
    startTime_ = 0;
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!isActiveAndEnabled() || !clip.playable()) return;
    Prune();
    AudioMixer& mixer = Audio::Mixer();
    // New one-shots are added at the back, so the front is the oldest and gives up its place at
    // the cap.
    if (oneShots_.size() >= kMaxOneShots) {
        mixer.Stop(oneShots_.front().voice);
        oneShots_.erase(oneShots_.begin());
    }
    const float scale = std::max(volumeScale, 0.0f);
    // A voice id of 0 means nothing started, so it is not stored. The scale is kept so PushGains
    // can work out the gain again later.
    if (VoiceId v = mixer.Start(VoiceStart{clip, Gain(scale), false, 0}); v != 0) oneShots_.push_back({v, scale});
}

std::size_t AudioSource::playingOneShots() const {
    Prune();
    return oneShots_.size();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
