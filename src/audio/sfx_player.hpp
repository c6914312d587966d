#pragma once
// Short sound effects by id: one-shots that may overlap, and one looped channel (the boost hum).
// Every other part of the game plays sound only through these ids.
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace Zendrik {

class SfxPlayer : public engine::Component {
public:
    /// Asks for a random effect instead of a fixed one.
    static constexpr int kRandomId = -1;
    /// The looped channel always plays at this volume.
    static constexpr float kLoopedVolume = 0.5f;

    static inline SfxPlayer* instance = nullptr;
    /// Effect clips, indexed by sound id.
    std::vector<engine::AudioClip> availableSfx;
    /// Announcer clips, indexed by announcer id.
    std::vector<engine::AudioClip> availableAnnounce;
    engine::Ref<engine::AudioSource> oneshotAso;
    engine::Ref<engine::AudioSource> loopedAso;

    void Awake() override;
    void OnDestroy() override;

    /// Plays effect `id` (−1: a random one) once at `volume`, if sound effects are on.
    void PlaySfx(int id, float volume);
    /// The same for the announcer clips.
    void PlayAnnounce(int id, float volume);
    /// Puts effect `id` on the looped channel; starts it if sound is on and it is not playing yet.
    /// Meant to be asked for every frame while the sound is wanted.
    void PlaySfxLooped(int id);
    /// Stops the looped channel, whichever effect it plays (there is only one).
    void StopLoopedSfx(int id);

private:
    void PlayOneShotFrom(const std::vector<engine::AudioClip>& clips, const char* what, int id, float volume);
    bool loopedIdReported_ = false;  // the looped request repeats every frame; say it once
};

}  // namespace Zendrik
