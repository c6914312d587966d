#pragma once
// The game's window and its GL ES 2.0 context (SDL2): resizable, high-DPI aware, vsync when the
// driver offers it, fullscreen on request. SDL's video part only; sound is opened elsewhere.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/math.hpp"
#include "engine/prefs/window_memory.hpp"

struct SDL_Window;

namespace engine::desktop {

struct WindowSettings {
    std::string title = "Snake Arena";
    /// A size for this run only, centred on the first display; 0 opens the remembered window
    /// (when there is one) or one that fits the display.
    int width = 0, height = 0;
    std::optional<prefs::WindowMemory> remembered;
};

class SdlWindow {
public:
    /// Null with the reason in `error` when there is no display or no GL ES 2 context.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Pixels the GL draws into.
    Vec2 DrawableSize() const;
    /// The window in the window system's points (pointer events use these).
    Vec2 WindowSize() const;
    bool Minimized() const;
    void ToggleFullscreen();
    /// Notes the window's place and size while it is an ordinary window (called every frame), so
    /// that Memory() gives the windowed place even after fullscreen or maximising.
    void NoteWindowedPlace();
    /// What to remember of the window for the next run.
    prefs::WindowMemory Memory() const;
    void Present();
    /// Replaces a lost GL context with a new one; false with the reason in `error`.
    bool RecreateContext(std::string& error);

    bool vsync() const { return vsync_; }
    /// The display's refresh rate (0 when unknown).
    int displayRate() const;

private:
    SdlWindow() = default;
    bool CreateContext(std::string& error);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    prefs::WindowRect windowed_;
};

}  // namespace engine::desktop
