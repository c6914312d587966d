/*
 * Runs the engine in a desktop window: each pass polls SDL events, advances the runtime by one
 * step and presents the result. Run calls Open, then RunOneFrame until it returns false, then
 * Close, which gives the exit code. What lives between Open and Close sits in State, while the
 * draw totals belong to DesktopHost and can still be read afterwards. Drawing is hooked in through
 * the runtime's renderCallback, which Open points at State::Draw and Close puts back.
 */
#include "engine/platform/desktop/desktop_host.hpp"

#include <SDL2/SDL.h>

#include <chrono>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/notice.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/platform/desktop/frame_clock.hpp"
#include "engine/platform/desktop/sdl_events.hpp"
#include "engine/platform/desktop/sdl_window.hpp"
#include "engine/prefs/window_memory.hpp"
#include "engine/render/gl/gl_renderer.hpp"
#include "engine/render/png_file.hpp"
#include "engine/ui/input_field.hpp"

namespace engine {
namespace {

// Seconds since the first call, on a steady clock so that changes to the system time cannot make a
// step jump or run backwards.
double Now() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

struct DesktopHost::State {
    Runtime* runtime = nullptr;
    HostConfig config;
    std::unique_ptr<desktop::SdlWindow> window;
    // Declared after the window on purpose to be kept there: members are destroyed in reverse
    // order, so the renderer goes before the context it draws with.
    std::unique_ptr<gl::GlRenderer> renderer;
    desktop::EventPump events;
    desktop::FrameClock clock;
    std::function<void()> previousRenderCallback;
    std::int64_t framesRun = 0;
    double* drawCalls = nullptr;        // the host's totals, which outlive the window
    std::int64_t* framesDrawn = nullptr;
    double renderMs = 0;  // drawing time inside the current frame, kept out of the simulation cost
    bool minimized = false;
    bool focused = true;
    bool tinyWindowReported = false;
    bool textInput = false;
    bool ended = false;
    bool lastFrameUnpresented = false;  // its pixels are still in the back buffer
    int exitCode = 0;

    // Adds to renderMs instead of setting it, so several draws within one frame are all taken out
    // of that frame's simulation cost.
    void Draw() {
        if (!renderer) return;
        const auto begin = std::chrono::steady_clock::now();
        renderer->Render(*runtime);
        renderMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        *drawCalls += static_cast<double>(renderer->LastDrawCalls());
        ++*framesDrawn;
    }
};

DesktopHost::DesktopHost(DesktopHostSettings settings) : settings_(std::move(settings)) {}
DesktopHost::~DesktopHost() {
    // Covers an owner that never called Close; the exit code is lost here. After Run, state_ is
    // already empty and nothing is closed twice.
    if (state_) Close();
}

// One missing dimension is enough: 1280x0 uses the remembered window, while an explicit 1280x720
// neither loads nor saves it.
bool DesktopHost::RemembersWindow() const {
    return !settings_.windowMemory.empty() && (settings_.width <= 0 || settings_.height <= 0);
}

double DesktopHost::DrawCallsPerFrame() const {
    return framesDrawn_ > 0 ? drawCalls_ / static_cast<double>(framesDrawn_) : 0;
}

bool DesktopHost::Open(Runtime& runtime, const HostConfig& config) {
    state_ = std::make_unique<State>();
    State& s = *state_;
    s.runtime = &runtime;
    s.config = config;
    s.drawCalls = &drawCalls_;
    s.framesDrawn = &framesDrawn_;
    std::string error;
    desktop::WindowSettings window{settings_.title, settings_.width, settings_.height, std::nullopt};
    if (RemembersWindow()) window.remembered = prefs::LoadWindowMemory(settings_.windowMemory);
    s.window = desktop::SdlWindow::Open(window, error);
    if (!s.window) {
        LogForPlayer("cannot open a window ({0}); use --headless", error);
        // Without state_, RunOneFrame returns false and Close returns 1. The runtime's callback
        // has not been replaced yet, so there is nothing to put back.
        state_.reset();
        return false;
    }
    s.renderer = gl::GlRenderer::Create(error);
    if (!s.renderer) {
        LogForPlayer("cannot open a window (GL ES 2.0: {0}); use --headless", error);
        state_.reset();
        return false;
    }
    // Typed text always flows on a desktop; on a touch screen it brings up a keyboard, so there
    // it follows the focused field.
    s.textInput = !Application::isMobilePlatform();
    if (s.textInput) SDL_StartTextInput();
    else SDL_StopTextInput();
    s.events.StartGamepads();
    s.previousRenderCallback = runtime.renderCallback;
    // The callback refers to the heap-held State, so it stays valid after Open returns, but only
    // until Close, which must restore the old callback before freeing State.
    runtime.renderCallback = [&s] { s.Draw(); };
    s.clock.Reset(Now());
    return true;
}

// True means "call again", and that includes paused passes in which the game does not advance.
bool DesktopHost::RunOneFrame() {
    if (!state_ || state_->ended) return false;
    State& s = *state_;
    InputState& input = Input::State();
    // A negative maxFrames means no limit; 0 ends the run before any frame.
    if ((s.config.maxFrames >= 0 && s.framesRun >= s.config.maxFrames) || Application::quitRequested()) {
        s.ended = true;
        return false;
    }

    const desktop::WindowSignals signals = s.events.Poll(input, *s.window);
    if (signals.focusLost) {
        s.focused = false;
        input.ReleaseAll();  // keys released while away would otherwise stay held
    }
    // Handled after the loss, so a window that lost and regained focus within one poll ends up
    // focused.
    if (signals.focusGained) s.focused = true;
    if (signals.minimized) Application::SetFocused(false);
    // A window can lose and regain focus between two polls: the game still hears of the loss.
    if (signals.focusLost) Application::SetFocused(false);
    if (signals.focusGained) Application::SetFocused(true);
    if (signals.minimized && !s.minimized) {
        s.minimized = true;
        Log("The window is minimised: the game is paused");
    }
    if (signals.restored) s.minimized = false;
    // Close calls onBackground as well, so the callback has to cope with being run several times
    // in a session.
    if ((signals.minimized || signals.focusLost) && settings_.onBackground) settings_.onBackground();
    if (signals.quit) {
        Application::Quit();
        s.ended = true;
        return false;
    }

    s.window->NoteWindowedPlace();
    const Vec2 drawable = s.window->DrawableSize();
    const Vec2 windowSize = s.window->WindowSize();
    // While hidden, Screen keeps its last size, so the game never sees a zero-sized one from here.
    const bool hidden = s.minimized || s.window->Minimized() || drawable.x < 1 || drawable.y < 1;
    if (!hidden) {
        // The last argument is drawable pixels per window unit: 2560 over 1280 gives 2.
        Screen::SetSize(static_cast<int>(drawable.x), static_cast<int>(drawable.y),
                        windowSize.x > 0 ? drawable.x / windowSize.x : 1.0f);
        if ((drawable.x <= 1 || drawable.y <= 1) && !s.tinyWindowReported) {
            s.tinyWindowReported = true;
            Log("The window is {0}x{1} pixels: too small to show anything", static_cast<int>(drawable.x),
                static_cast<int>(drawable.y));
        }
    }
    const bool wantText = !Application::isMobilePlatform() || ui::InputField::Focused() != nullptr;
    // SDL is called only when the wish changes, not on every pass.
    if (wantText != s.textInput) {
        s.textInput = wantText;
        if (wantText) SDL_StartTextInput();
        else SDL_StopTextInput();
    }

    // Losing focus pauses only on mobile platforms; an unfocused desktop window keeps playing.
    const bool paused = hidden || (!s.focused && Application::isMobilePlatform());
    const double now = Now();
    if (paused) {
        input.EndFrame();
        s.clock.Reset(now);  // the first frame back is an ordinary one, not the whole pause
        SDL_Delay(hidden ? 50 : 16);  // nothing to show: no reason to spin
        // Visible but unfocused: the frozen scene is still repainted. This path leaves framesRun
        // alone, so maxFrames counts simulated frames only.
        if (!hidden) {
            s.Draw();
            s.window->Present();
        }
        return true;
    }

    // Frames are numbered from 1 for the script, and framesRun takes the number once the frame is
    // done.
    const std::int64_t frame = s.framesRun + 1;
    if (s.config.script) s.config.script->Apply(frame, input);
    // A fixed step ignores the wall clock, which makes step lengths repeatable; the wait at the
    // end of the pass is skipped as well.
    const float dt = settings_.fixedStepSeconds > 0
                         ? settings_.fixedStepSeconds
                         : s.clock.Tick(now, Application::targetFrameRate(), s.window->displayRate());
    s.renderMs = 0;
    const auto begin = std::chrono::steady_clock::now();
    s.runtime->Frame(dt);
    const double frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    // A frame of 12 ms with 5 ms spent in Draw is recorded as 7 ms.
    stats_.Add(frameMs - s.renderMs);
    input.EndFrame();
    notice::PrintNew();
    s.framesRun = frame;

    if (s.renderer->contextLost()) {
        Log("The graphics context was lost; making a new one");
        std::string error;
        // The order matters: the window needs a new context before the renderer can rebuild in it,
        // and a failure of the first skips the second.
        if (!s.window->RecreateContext(error) || !s.renderer->Recreate(error)) {
            LogForPlayer("cannot make a new graphics context ({0})", error);
            s.exitCode = 1;
            s.ended = true;
            return false;
        }
    }
    // Checked again after the frame, so with maxFrames at 10 the tenth frame ends the run itself,
    // as does a quit the game asked for during it.
    const bool last = (s.config.maxFrames >= 0 && frame >= s.config.maxFrames) || Application::quitRequested();
    if (last) {
        s.ended = true;
        s.lastFrameUnpresented = true;  // so Close can read it back for a screenshot
        return false;
    }
    s.window->Present();
    if (settings_.fixedStepSeconds <= 0) {
        const double wait = s.clock.WaitBefore(Now(), Application::targetFrameRate(), s.window->vsync(),
                                               s.window->displayRate());
        // SDL_Delay takes whole milliseconds, and the cast rounds down so that the sleep requested
        // never exceeds the wait: 0.0123 s asks for 12 ms.
        if (wait > 0.0005) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    return true;
}

// Returns 1 when nothing is open. The screenshot and window memory come first, since they need the
// renderer and window that are released below.
int DesktopHost::Close() {
    if (!state_) return 1;
    State& s = *state_;
    int code = s.exitCode;
    if (!s.config.screenshotPath.empty() && s.renderer && !s.renderer->contextLost()) {
        // Drawn again rather than read from the presented buffer, whose contents GL leaves undefined.
        if (!s.lastFrameUnpresented) s.Draw();
        std::string error;
        if (!WritePng(s.config.screenshotPath, s.renderer->ReadFrame(), error)) {
            LogForPlayer("cannot write the screenshot ({0})", error);
            code = 1;
        }
    }
    if (settings_.onBackground) settings_.onBackground();
    if (RemembersWindow()) prefs::SaveWindowMemory(settings_.windowMemory, s.window->Memory());
    // Must happen before state_ is freed, or the runtime would be left with a callback into a
    // destroyed State.
    s.runtime->renderCallback = s.previousRenderCallback;
    s.events.StopGamepads();
    s.renderer.reset();  // before its context goes
    s.window.reset();
    state_.reset();
    return code;
}

int DesktopHost::Run(Runtime& runtime, const HostConfig& config) {
    // A failed Open has already cleaned up after itself, so Close is not needed here.
    if (!Open(runtime, config)) return 1;
    while (RunOneFrame()) {
    }
    return Close();
}

std::unique_ptr<Host> MakeDesktopHost(DesktopHostSettings settings) {
    return std::make_unique<DesktopHost>(std::move(settings));
}

}  // namespace engine
