#pragma once
// What the host tells the game about the device and the run.
#include <cstdint>
#include <string>

namespace engine {

struct Application {
    /// Touch is the primary input (a phone's browser, or --touch).
    static bool isMobilePlatform();
    /// The hosting page's own answer to "is this a mobile device" (browser builds; false elsewhere).
    static bool isMobilePlatformExternal();
    /// Developer mode (--dev): the game's developer keys work.
    static bool isEditor();
    /// The frame rate the game asks for; the host paces its frames by it (-1: the display's rate).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool quitRequested();
    static void Quit();
    /// False while the window has lost focus or the page or app is in the background.
    static bool isFocused();
    /// How often focus has been lost since the run began. A game that compares it from frame to
    /// frame notices every loss, even one that was over before its next frame ran (a host runs
    /// no frames while a phone's app is away).
    static std::uint64_t focusLossCount();

    // Set by the host at start-up.
    static void SetMobilePlatform(bool mobile);
    static void SetMobilePlatformExternal(bool mobile);
    static void SetEditor(bool editor);
    // Set by the host whenever the window or page gains or loses focus; repeats are ignored.
    static void SetFocused(bool focused);
};

struct Screen {
    /// The drawable size in pixels.
    static int width();
    static int height();
    static float dpiScale();
    static void SetSize(int width, int height, float dpiScale = 1.0f);
};

}  // namespace engine
