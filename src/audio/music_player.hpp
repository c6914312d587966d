#pragma once
// Background music for the whole run, and the two audio switches: music (the mute of the music
// source) and sound effects (globalSoundState). Lives on a start-up object that survives every
// later scene load.
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/events.hpp"

namespace Zendrik {

class MusicPlayer : public engine::Component {
public:
    static inline MusicPlayer* instance = nullptr;
    /// Every scene's track except the match's.
    engine::AudioClip main;
    /// The match's track, and what follows whenever a track ends.
    engine::AudioClip loop;
    /// Sound effects may play.
    static inline bool globalSoundState = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Puts `clip` on the music source and starts it from the beginning.
    void PlayBgm(const engine::AudioClip& clip);
    void ToggleMusic();
    /// Sets the music source to the player's music volume (the mute switch stays apart).
    void ApplyVolume();
    void ToggleSound();
    /// Switches to the scene's track unless it is already the one playing.
    void OnSceneLoaded(const std::string& sceneName);

    /// The source the music plays on (on this object).
    engine::AudioSource* musicSource() const { return source_.Get(); }

private:
    engine::Ref<engine::AudioSource> source_;
    engine::EventConnection<const std::string&> sceneLoadedConnection_;
};

}  // namespace Zendrik
