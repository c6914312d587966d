/*
 * Turns sound ids into playback on two audio sources, one for one-shots and one for a single
 * looped effect. Effects and announcements share one path and differ only in the clip list and the
 * word used in the log. Both channels scale their volume by the player's sound gain and consult
 * MusicPlayer's global switch before starting a sound.
 */
#include "audio/sfx_player.hpp"

#include <cstddef>
#include <utility>

#include "audio/music_player.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "menu/settings_player.hpp"

namespace Zendrik {
namespace {

bool InRange(const std::vector<engine::AudioClip>& clips, int id) {
    return id >= 0 && static_cast<std::size_t>(id) < clips.size();
}

}  // namespace

void SfxPlayer::Awake() { instance = this; }

void SfxPlayer::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SfxPlayer::PlayOneShotFrom(const std::vector<engine::AudioClip>& clips, const char* what, int id, float volume) {
    // The draw happens whether or not sound is on, so switching sound never shifts later draws.
    if (id == kRandomId) id = engine::Random::Range(0, static_cast<int>(clips.size()));
    if (!MusicPlayer::globalSoundState) return;
    // With an empty list no id passes, so even a random request ends here instead of indexing.
    if (!InRange(clips, id)) {
        engine::Log("SfxPlayer: no {0} clip with id {1} (there are {2})", what, id, clips.size());
        return;
    }
    if (engine::AudioSource* source = oneshotAso.Get()) source->PlayOneShot(clips[static_cast<std::size_t>(id)], volume * PlayerSettings::SoundGain());
}

void SfxPlayer::PlaySfx(int id, float volume) { PlayOneShotFrom(availableSfx, "effect", id, volume); }

void SfxPlayer::PlayAnnounce(int id, float volume) { PlayOneShotFrom(availableAnnounce, "announcer", id, volume); }

void SfxPlayer::PlaySfxLooped(int id) {
    engine::AudioSource* source = loopedAso.Get();
    if (source == nullptr) return;
    if (!InRange(availableSfx, id)) {
        // exchange returns the old flag: the first bad request gets logged, later ones leave
        // silently, even with another bad id.
        if (std::exchange(loopedIdReported_, true)) return;
        engine::Log("SfxPlayer: no effect clip with id {0} for the looped channel (there are {1})", id,
                    availableSfx.size());
        return;
    }
    source->SetClip(availableSfx[static_cast<std::size_t>(id)]);
    source->SetLoop(true);
    // Set again on each request, so a changed gain reaches a running loop; a gain of 0.5 gives
    // 0.25.
    source->SetVolume(kLoopedVolume * PlayerSettings::SoundGain());
    if (MusicPlayer::globalSoundState && !source->isPlaying()) source->Play();
}

void SfxPlayer::StopLoopedSfx(int /*id*/) {
    if (engine::AudioSource* source = loopedAso.Get()) source->Stop();
}

}  // namespace Zendrik
