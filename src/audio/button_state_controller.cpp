/*
 * Keeps a button's picture in step with an integer saved in the profile. Start loads the value, a
 * flip saves it and then redraws, and both end in ShowState. Saving the flip and switching the
 * audio are separate handlers, so one click has to run both for them to agree.
 */
#include "audio/button_state_controller.hpp"

#include <cstddef>

#include "audio/music_player.hpp"
#include "engine/core/game_object.hpp"
#include "profile/profile_store.hpp"

namespace Zendrik {

void ButtonStateController::Start() {
    currentState = ProfileStore::ReadInt(prefsCode, 1);
    if (engine::GameObject* image = buttonImage.Get()) r = image->GetComponent<engine::ui::Image>();
    ShowState();
}

void ButtonStateController::ChangeButtonState() {
    // Anything but 0 counts as on, so a stray saved 5 flips to 0.
    currentState = currentState == 0 ? 1 : 0;
    ProfileStore::WriteInt(prefsCode, currentState);
    ShowState();
}

void ButtonStateController::ChangeSoundState() { MusicPlayer::globalSoundState = !MusicPlayer::globalSoundState; }

void ButtonStateController::ChangeMusicState() {
    if (MusicPlayer::instance != nullptr) MusicPlayer::instance->ToggleMusic();
}

void ButtonStateController::ShowState() {
    engine::ui::Image* image = r.Get();
    // A saved value other than 0 or 1 has no look of its own; the button keeps the one it has.
    if (image == nullptr || currentState < 0 || static_cast<std::size_t>(currentState) >= availableStates.size()) return;
    image->sprite = availableStates[static_cast<std::size_t>(currentState)];
}

}  // namespace Zendrik
