#include "audio/music_player.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "profile/profile_store.hpp"
#include "menu/settings_player.hpp"

namespace Zendrik {

void MusicPlayer::Awake() {
    engine::GameObject& self = gameObject();
    self.runtime().DontDestroyOnLoad(self);
    // The start-up guard of every other scene finds the player by this tag.
    self.tag = "MusicPlayer";
    instance = this;

    // A scene that forgot the source still gets music rather than a player that cannot play.
    engine::AudioSource* source = self.GetComponent<engine::AudioSource>();
    source_ = source ? source : &self.AddComponent<engine::AudioSource>();
    ApplyVolume();

    if (!ProfileStore::Contains("Inited")) {
        ProfileStore::WriteInt("Inited", 1);
        ProfileStore::WriteInt("SoundState", 1);
        ProfileStore::WriteInt("MusicState", 1);
    }
    globalSoundState = ProfileStore::ReadInt("SoundState", 0) == 1;
    if (ProfileStore::ReadInt("MusicState", 0) == 0) ToggleMusic();
}

void MusicPlayer::OnEnable() {
    sceneLoadedConnection_ = engine::EventConnection<const std::string&>(
        gameObject().runtime().sceneLoaded, [this](const std::string& scene) { OnSceneLoaded(scene); });
}

void MusicPlayer::OnDisable() { sceneLoadedConnection_.Reset(); }

void MusicPlayer::Start() { PlayBgm(main); }

void MusicPlayer::Update() {
    // A track has ended: the menu's track gives way to the looping one, which then repeats.
    if (engine::AudioSource* source = source_.Get(); source && !source->isPlaying()) PlayBgm(loop);
}

void MusicPlayer::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MusicPlayer::PlayBgm(const engine::AudioClip& clip) {
    engine::AudioSource* source = source_.Get();
    if (source == nullptr) return;
    source->SetClip(clip);
    source->SetTime(0);
    source->Play();
}

void MusicPlayer::ToggleMusic() {
    if (engine::AudioSource* source = source_.Get()) source->SetMute(!source->mute());
}

void MusicPlayer::ApplyVolume() {
    if (engine::AudioSource* source = source_.Get()) source->SetVolume(PlayerSettings::MusicGain());
}

void MusicPlayer::ToggleSound() { globalSoundState = !globalSoundState; }

void MusicPlayer::OnSceneLoaded(const std::string& sceneName) {
    engine::AudioSource* source = source_.Get();
    if (source == nullptr) return;
    const engine::AudioClip& wanted = sceneName == "Game" ? loop : main;
    if (!(source->clip() == wanted)) PlayBgm(wanted);
}

}  // namespace Zendrik
