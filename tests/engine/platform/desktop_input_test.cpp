// From window-system coordinates and key codes to the engine's: bottom-left origin in drawable
// pixels (high-DPI included), touch fractions to pixels, and the keys the game reads.
#include <gtest/gtest.h>

#ifdef SA_HAS_DESKTOP
#include <SDL2/SDL_keycode.h>

#include "engine/platform/desktop/key_map.hpp"
#include "engine/platform/desktop/pointer_mapping.hpp"

using namespace engine;
using namespace engine::desktop;

TEST(PointerMapping, WindowPointsBecomeBottomLeftDrawablePixels) {
    struct Case { Vec2 window, windowSize, drawable, expected; };
    const Case cases[] = {
        {{0, 0}, {800, 600}, {800, 600}, {0, 599}},          // top-left pixel
        {{799, 599}, {800, 600}, {800, 600}, {799, 0}},      // bottom-right pixel
        {{400, 300}, {800, 600}, {800, 600}, {400, 299}},
        {{100, 50}, {640, 360}, {1280, 720}, {200, 618}},    // a 2× high-DPI screen
        {{0, 0}, {0, 0}, {1, 1}, {0, 0}},                    // a window with no size
    };
    for (const Case& c : cases) {
        const Vec2 p = WindowToPixels(c.window, c.windowSize, c.drawable);
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
    }
    const Vec2 t = TouchToPixels({0.25f, 0.1f}, {1000, 500});
    EXPECT_FLOAT_EQ(t.x, 250);
    EXPECT_FLOAT_EQ(t.y, 450);
    EXPECT_FLOAT_EQ(TouchToPixels({1.5f, -0.2f}, {1000, 500}).y, 500) << "fingers outside the window are clamped";
}

TEST(KeyMap, CoversTheKeysTheGameReads) {
    const std::pair<SDL_Keycode, KeyCode> cases[] = {
        {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},      {SDLK_9, KeyCode::Alpha9},
        {SDLK_SPACE, KeyCode::Space},   {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_PLUS, KeyCode::KeypadPlus}, {SDLK_KP_MINUS, KeyCode::KeypadMinus},
        {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_F11, KeyCode::F11},       {SDLK_F1, KeyCode::None},
        {SDLK_KP_9, KeyCode::None},     // the keypad 9 is not the main row's 9
    };
    for (const auto& [sdl, key] : cases) EXPECT_EQ(KeyFromSdl(sdl), key) << "SDL key " << sdl;
}
#endif
