#pragma once
// Match code asks for sound effects by id; a scene without an effect player simply stays silent.
namespace Zendrik::sound {
void PlaySfx(int id, float volume);
void PlaySfxLooped(int id);
void StopLoopedSfx(int id);
}  // namespace Zendrik::sound
