/*
 * Empties SDL's event queue in one call, feeding InputState as it goes and gathering window
 * changes into flags for the caller. Controller events are offered to the gamepads first, and what
 * they decline is sorted by type. Mouse and touch share one pointer, both converted to drawable
 * pixels. The finger that acts as that pointer is remembered between calls, since a touch usually
 * spans many frames.
 */
#include "engine/platform/desktop/sdl_events.hpp"

#include <SDL2/SDL.h>

#include "engine/platform/desktop/key_map.hpp"
#include "engine/platform/desktop/pointer_mapping.hpp"
#include "engine/platform/desktop/sdl_window.hpp"

namespace engine::desktop {
namespace {

// Engine button numbers are 0 left, 1 right, 2 middle; -1 makes Poll skip extra buttons.
int ButtonIndex(std::uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

}  // namespace

WindowSignals EventPump::Poll(InputState& input, SdlWindow& window) {
    WindowSignals signals;
    // Read once, so a size changed by ToggleFullscreen inside the loop counts from the next Poll.
    // With an 800x600 window and a 1600x1200 drawable, a click at (10, 599) becomes (20, 0).
    const Vec2 windowSize = window.WindowSize(), drawable = window.DrawableSize();
    auto mouse = [&](int x, int y) {
        return WindowToPixels({static_cast<float>(x), static_cast<float>(y)}, windowSize, drawable);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (gamepads_.Handle(e, input.pads())) continue;
        switch (e.type) {
        case SDL_QUIT: signals.quit = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED: signals.minimized = true; break;
            case SDL_WINDOWEVENT_RESTORED: signals.restored = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: signals.focusLost = true; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: signals.focusGained = true; break;
            case SDL_WINDOWEVENT_CLOSE: signals.quit = true; break;
            default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode sym = e.key.keysym.sym;
            const bool altEnter = (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0;
            // Repeats are skipped, or holding the key would flip the window back and forth.
            if (down && !e.key.repeat && (sym == SDLK_F11 || altEnter)) window.ToggleFullscreen();
            if (altEnter) break;  // the window's key: a focused field must not take it as Enter
            if (KeyCode k = KeyFromSdl(e.key.keysym.sym); k != KeyCode::None) input.OnKey(k, down);
            break;
        }
        case SDL_TEXTINPUT: input.OnText(e.text.text); break;
        // Touches also arrive as made-up mouse events; the finger events below are the real ones.
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) input.OnPointerMove(mouse(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (int b = ButtonIndex(e.button.button); b >= 0) {
                // Moved first, so the press or release lands where it happened even if no motion
                // event came before it.
                input.OnPointerMove(mouse(e.button.x, e.button.y));
                input.OnPointerButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_FINGERDOWN:
            // Further fingers are ignored until the first one lifts.
            if (primaryFinger_ < 0) {
                primaryFinger_ = e.tfinger.fingerId;
                input.OnPointerMove(TouchToPixels({e.tfinger.x, e.tfinger.y}, drawable));
                input.OnPointerButton(0, true);
            }
            break;
        case SDL_FINGERMOTION:
            if (e.tfinger.fingerId == primaryFinger_) input.OnPointerMove(TouchToPixels({e.tfinger.x, e.tfinger.y}, drawable));
            break;
        case SDL_FINGERUP:
            if (e.tfinger.fingerId == primaryFinger_) {
                input.OnPointerMove(TouchToPixels({e.tfinger.x, e.tfinger.y}, drawable));
                input.OnPointerButton(0, false);
                primaryFinger_ = -1;
            }
            break;
        default: break;
        }
    }
    // With the id cleared, later events of the old finger match nothing and a new touch can become
    // the pointer.
    if (signals.focusLost) primaryFinger_ = -1;
    return signals;
}

}  // namespace engine::desktop
