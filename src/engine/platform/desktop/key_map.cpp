/*
 * Translates one SDL keycode to an engine KeyCode with no state: two ranges are cast straight
 * across, and the other keys go through a switch.
 */
#include "engine/platform/desktop/key_map.hpp"

#include <SDL2/SDL_keycode.h>

namespace engine::desktop {

KeyCode KeyFromSdl(std::int32_t key) {
    // SDL's letters, digits and space are their ASCII codes, as the engine's are.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(key);
    // The cast holds only while KeyCode keeps ASCII values: the 7 key is 55 on both sides.
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(key);
    // Arrows, keypad and modifier keys have SDL codes far outside ASCII, so each needs its own
    // case.
    switch (key) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_F11: return KeyCode::F11;
    // EventPump::Poll drops None, so an unlisted key never reaches OnKey, pressed or released.
    default: return KeyCode::None;
    }
}

}  // namespace engine::desktop
