/*
 * Passes each sound request to SfxPlayer's single instance and drops it when there is none, so
 * callers need no check.
 */
#include "match/sound.hpp"

#include "audio/sfx_player.hpp"

namespace Zendrik::sound {
void PlaySfx(int id, float volume) {
    if (SfxPlayer::instance) SfxPlayer::instance->PlaySfx(id, volume);
}
void PlaySfxLooped(int id) {
    if (SfxPlayer::instance) SfxPlayer::instance->PlaySfxLooped(id);
}
void StopLoopedSfx(int id) {
    if (SfxPlayer::instance) SfxPlayer::instance->StopLoopedSfx(id);
}
}  // namespace Zendrik::sound
