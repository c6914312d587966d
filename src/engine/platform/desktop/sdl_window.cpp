#include "engine/platform/desktop/sdl_window.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/desktop/window_placement.hpp"

namespace engine::desktop {
namespace {

// SDL falls back to drivers that open no visible window when there is no display; a player who
// asked for a window would see nothing, so those count as "no display" unless chosen on purpose.
bool InvisibleDriver(const char* driver) {
    if (!driver) return true;
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen) return false;
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

std::vector<DisplayArea> Displays() {
    std::vector<DisplayArea> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds, usable;
        if (SDL_GetDisplayBounds(i, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) continue;
        if (SDL_GetDisplayUsableBounds(i, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = bounds;
        displays.push_back({{bounds.x, bounds.y, bounds.w, bounds.h}, {usable.x, usable.y, usable.w, usable.h}});
    }
    return displays;
}

Placement PlacementFor(const WindowSettings& settings) {
    if (settings.width > 0 && settings.height > 0) {
        Placement p;
        p.rect = {0, 0, settings.width, settings.height};
        p.centred = true;
        return p;
    }
    const std::vector<DisplayArea> displays = Displays();
    return ChoosePlacement(settings.remembered ? &*settings.remembered : nullptr, displays);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, std::string& error) {
    // The window system's libraries say why they found no display on stderr, in their own words;
    // the player gets the game's one line, and the log keeps theirs.
    const log::ForeignStderr quiet("window: ");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        if (error.empty()) error = "no video device";
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    if (InvisibleDriver(SDL_GetCurrentVideoDriver())) {
        error = "no display found";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    const Placement place = PlacementFor(settings);
    const int x = place.centred ? static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(place.display)) : place.rect.x;
    const int y = place.centred ? static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(place.display)) : place.rect.y;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (place.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    w->window_ = SDL_CreateWindow(settings.title.c_str(), x, y, place.rect.width, place.rect.height, flags);
    if (!w->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    // A window manager puts its frame where the window was asked to be, so the window itself
    // would come back one title bar lower each run; placed again once SDL knows the frame's
    // size, it lands where it was.
    if (!place.centred && !place.maximized) {
        SDL_PumpEvents();  // the frame's size arrives with the window manager's first events
        SDL_SetWindowPosition(w->window_, x, y);
    }
    // Fullscreen only once the ordinary window is in place, so leaving it goes back there.
    if (place.fullscreen) SDL_SetWindowFullscreen(w->window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!w->CreateContext(error)) return nullptr;
    // A fullscreen or maximised window keeps its ordinary place for when it goes back.
    w->windowed_ = place.rect;
    if (place.centred) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(place.display, &bounds) == 0) {
            w->windowed_.x = bounds.x + (bounds.w - place.rect.width) / 2;
            w->windowed_.y = bounds.y + (bounds.h - place.rect.height) / 2;
        }
    }
    w->NoteWindowedPlace();
    return w;
}

bool SdlWindow::CreateContext(std::string& error) {
    // A robust context reports a GPU reset as a lost context, which the renderer recovers from;
    // drivers that cannot make one get a plain context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_ROBUST_ACCESS_FLAG);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_LOSE_CONTEXT);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_RESET_NOTIFICATION, SDL_GL_CONTEXT_RESET_NO_NOTIFICATION);
        context_ = SDL_GL_CreateContext(window_);
    }
    if (!context_) {
        error = std::string("no GL ES 2.0 context: ") + SDL_GetError();
        return false;
    }
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        error = std::string("cannot use the GL context: ") + SDL_GetError();
        return false;
    }
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    return true;
}

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 SdlWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlWindow::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlWindow::Minimized() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

void SdlWindow::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::NoteWindowedPlace() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED |
                 SDL_WINDOW_HIDDEN))
        return;
    prefs::WindowRect r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.width, &r.height);
    // A window dragged smaller than the game can use is not one to come back to.
    if (r.width >= prefs::kMinWindowSide && r.height >= prefs::kMinWindowSide) windowed_ = r;
    else {
        windowed_.x = r.x;
        windowed_.y = r.y;
    }
}

prefs::WindowMemory SdlWindow::Memory() const {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    prefs::WindowMemory m;
    m.windowed = windowed_;
    m.windowed.width = std::clamp(m.windowed.width, prefs::kMinWindowSide, prefs::kMaxWindowSide);
    m.windowed.height = std::clamp(m.windowed.height, prefs::kMinWindowSide, prefs::kMaxWindowSide);
    m.fullscreen = (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    m.maximized = !m.fullscreen && (flags & SDL_WINDOW_MAXIMIZED) != 0;
    return m;
}

void SdlWindow::Present() { SDL_GL_SwapWindow(window_); }

bool SdlWindow::RecreateContext(std::string& error) {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    return CreateContext(error);
}

int SdlWindow::displayRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

}  // namespace engine::desktop
