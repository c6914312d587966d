#pragma once
// What the host tells the game about the device and the run.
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

    // Set by the host at start-up.
    static void SetMobilePlatform(bool mobile);
    static void SetMobilePlatformExternal(bool mobile);
    static void SetEditor(bool editor);
};

struct Screen {
    /// The drawable size in pixels.
    static int width();
    static int height();
    static float dpiScale();
    static void SetSize(int width, int height, float dpiScale = 1.0f);
};

}  // namespace engine
