/*
 * Runs the game from browser callbacks. Run builds one State, makes the WebGL context and
 * renderer, and registers the event handlers and the frame function, all of which get that State
 * as their user pointer. Event handlers write into the shared InputState between frames;
 * State::Frame then fits the canvas, samples the pads, applies the script and steps the runtime,
 * which calls back into State::Draw. The hidden, contextLost and ended flags link the two sides:
 * handlers and End set them, and Frame and Draw check them before working.
 */
#include "engine/platform/web/web_host.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/platform/browser_mapping.hpp"
#include "engine/platform/web/page.hpp"
#include "engine/render/gl/gl_renderer.hpp"

namespace engine::web {
namespace {

constexpr const char* kCanvas = "#canvas";
// A frame later than this (a stall, a tab coming back) counts as one ordinary frame.
constexpr double kStallSeconds = 0.25;
// A display faster than the game's rate still gets the game's rate: a frame arriving this much
// early is skipped rather than run short.
constexpr double kEarlyFrameSlack = 0.85;

// Set just before the main loop starts, so a Run that fails to get its graphics leaves it
// untouched.
WebHost* g_current = nullptr;

}  // namespace

// The browser callbacks and the render callback hold this object's raw address, so it must stay in
// place for as long as they can fire. It borrows the runtime, settings and stats, which must live
// as long.
struct WebHost::State {
    Runtime* runtime = nullptr;
    HostConfig config;
    WebHostSettings* settings = nullptr;
    FrameStats* stats = nullptr;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<gl::GlRenderer> renderer;
    double drawCalls = 0;
    std::int64_t framesDrawn = 0;
    std::int64_t framesRun = 0;
    double lastFrameStart = -1;  // seconds on the page's clock
    // Set to zero before each game frame and added to by Draw, so that Frame can take drawing out
    // of the simulation cost.
    double renderMs = 0;
    Vec2 cssSize{1, 1};
    browser::PixelSize pixels;
    int maxCanvasSide = 4096;
    long primaryTouch = -1;  // the finger acting as the pointer; -1 while none is down
    bool hidden = false;
    bool contextLost = false;
    bool tinyCanvasReported = false;
    bool ended = false;
    bool gamepadsAvailable = false;
    browser::BrowserPads pads;
    std::vector<std::optional<browser::PadSample>> padSlots;  // kept between frames: no allocation

    // Uses the sizes from the latest FitCanvas, so an event between frames is mapped with the
    // layout the player last saw drawn.
    Vec2 ToPixels(long x, long y) const {
        return browser::CssToPixels({static_cast<float>(x), static_cast<float>(y)}, cssSize, pixels);
    }

    void Draw() {
        // While the context is lost the game still steps, but nothing is drawn or counted, which
        // keeps the draw call average to frames really drawn.
        if (!renderer || contextLost) return;
        const auto begin = std::chrono::steady_clock::now();
        renderer->Render(*runtime);
        renderMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        drawCalls += static_cast<double>(renderer->LastDrawCalls());
        ++framesDrawn;
    }

    /// The canvas's CSS size times the device pixel ratio becomes its drawing buffer (and the
    /// engine's screen), so rotation and zoom re-lay the game out at full sharpness.
    void FitCanvas() {
        double w = 0, h = 0;
        emscripten_get_element_css_size(kCanvas, &w, &h);
        // A canvas with no layout size is held as 1 by 1, so cssSize is never zero for the pointer
        // mapping.
        cssSize = {static_cast<float>(w > 0 ? w : 1), static_cast<float>(h > 0 ? h : 1)};
        const double ratio = emscripten_get_device_pixel_ratio();
        pixels = browser::CanvasPixels({static_cast<float>(w), static_cast<float>(h)}, ratio, maxCanvasSide);
        int currentW = 0, currentH = 0;
        emscripten_get_canvas_element_size(kCanvas, &currentW, &currentH);
        // Assigning a canvas size clears its contents even when the value is the same, so it is
        // written only on a real change.
        if (currentW != pixels.width || currentH != pixels.height)
            emscripten_set_canvas_element_size(kCanvas, pixels.width, pixels.height);
        Screen::SetSize(pixels.width, pixels.height, static_cast<float>(ratio > 0 ? ratio : 1));
        if ((w < 2 || h < 2) && !tinyCanvasReported) {
            tinyCanvasReported = true;
            Log("The page gives the game {0}x{1} pixels: too small to show anything", static_cast<int>(w),
                static_cast<int>(h));
        }
    }

    void GoToBackground() {
        Input::State().ReleaseAll();  // nothing held while away stays held
        // The next finger down becomes the pointer even if the end of the earlier touch never
        // reaches the page.
        primaryTouch = -1;
        SuspendAudio();
        if (settings->onBackground) settings->onBackground();
    }

    // Ends the run once: the flag is set before the callbacks, so a nested or later call returns
    // at once. onBackground comes before onEnd, so its work has been started by the time the exit
    // code is reported.
    void End(int code) {
        if (ended) return;
        ended = true;
        emscripten_cancel_main_loop();
        if (settings->onBackground) settings->onBackground();
        if (settings->onEnd) settings->onEnd(code);
    }

    void SampleGamepads();
    void Frame();
};

// ---------------------------------------------------------------- events

namespace {

WebHost::State* StateOf(void* userData) { return static_cast<WebHost::State*>(userData); }

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* userData) {
    WebHost::State& s = *StateOf(userData);
    InputState& input = Input::State();
    input.OnPointerMove(s.ToPixels(e->targetX, e->targetY));
    // The browser numbers the middle button 1 and the right one 2, while the engine gets right as
    // 1 and middle as 2. Further buttons become -1: they move the pointer but press nothing.
    const int button = e->button == 0 ? 0 : e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && button >= 0) input.OnPointerButton(button, true);
    if (type == EMSCRIPTEN_EVENT_MOUSEUP && button >= 0) input.OnPointerButton(button, false);
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE) ResumeAudio();
    // Returning true cancels the browser's default action for presses and releases; plain moves
    // are left to it.
    return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* userData) {
    WebHost::State& s = *StateOf(userData);
    InputState& input = Input::State();
    const bool ending = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that are down but did nothing in this event; acting on them
        // would repeat their last state.
        if (!t.isChanged) continue;
        const Vec2 at = s.ToPixels(t.targetX, t.targetY);
        const int id = static_cast<int>(t.identifier);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // The first finger down drives the pointer and the rest are extra touches. If finger 5
            // is the pointer and 6 lands, 6 stays an extra touch even after 5 lifts; the next new
            // finger takes over the pointer. The move goes before the press so that the press
            // lands under the finger.
            if (s.primaryTouch < 0) {
                s.primaryTouch = t.identifier;
                input.OnPointerMove(at);
                input.OnPointerButton(0, true);
            } else {
                input.OnExtraTouch(id, at, true);
            }
        } else if (t.identifier == s.primaryTouch) {
            input.OnPointerMove(at);
            if (ending) {
                input.OnPointerButton(0, false);
                s.primaryTouch = -1;
            }
        } else {
            input.OnExtraTouch(id, at, !ending);
        }
    }
    // Browsers let sound start only from the end of a touch, not its start.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) ResumeAudio();
    return EM_TRUE;  // no scrolling, zooming or made-up mouse events
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    InputState& input = Input::State();
    const KeyCode key = browser::KeyFromCode(e->code);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (key != KeyCode::None) input.OnKey(key, down);
    const bool shortcut = e->ctrlKey || e->metaKey || e->altKey;
    // Printable keys name their character in `key`; the named keys ("Enter", "Shift") are longer.
    const std::string typed = e->key;
    // The text is UTF-8, where one character takes at most four bytes and anything outside ASCII
    // starts at 0x80 or above. So "a" (one byte) and "é" (two) pass, while "Tab" fails on its
    // ASCII first byte and "Enter" on that and its length.
    const bool printable = !typed.empty() && (typed.size() == 1 || static_cast<unsigned char>(typed[0]) >= 0x80) &&
                           typed.size() <= 4;
    if (down && printable && !shortcut) input.OnText(typed);
    if (down) ResumeAudio();
    // The page must not scroll or leave on the game's keys; the browser's own shortcuts still work.
    return !shortcut && (key != KeyCode::None || printable) && key != KeyCode::F11;
}

// Key releases go to another window once focus is gone, so everything held is let go here. Frames
// go on: only a hidden page stops them.
EM_BOOL OnFocusLost(int, const EmscriptenFocusEvent*, void*) {
    Input::State().ReleaseAll();
    Application::SetFocused(false);
    return EM_FALSE;
}

EM_BOOL OnFocusGained(int, const EmscriptenFocusEvent*, void*) {
    Application::SetFocused(true);
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* userData) {
    WebHost::State& s = *StateOf(userData);
    const bool hidden = e->hidden != 0;
    // A repeated report of the same state must not run the background work or the resume a second
    // time.
    if (hidden == s.hidden) return EM_FALSE;
    s.hidden = hidden;
    if (hidden) {
        Log("The page is hidden: the game is paused");
        Application::SetFocused(false);
        s.GoToBackground();
    } else {
        s.lastFrameStart = -1;  // the first frame back is an ordinary one, not the whole pause
        Application::SetFocused(true);
        ResumeAudio();
    }
    return EM_FALSE;
}

// The page may already have been hidden, or the run ended, before it closes, so onBackground has
// to bear being called more than once.
const char* OnBeforeUnload(int, const void*, void* userData) {
    WebHost::State& s = *StateOf(userData);
    if (s.settings->onBackground) s.settings->onBackground();
    return nullptr;  // no "leave this page?" question
}

// Returning true cancels the event's default action, and WebGL restores a lost context only when
// that was done.
EM_BOOL OnContextLost(int, const void*, void* userData) {
    StateOf(userData)->contextLost = true;
    Log("The graphics context was lost; waiting for the browser to give it back");
    return EM_TRUE;
}

EM_BOOL OnContextRestored(int, const void*, void* userData) {
    WebHost::State& s = *StateOf(userData);
    // The context has to be current before the renderer makes its GL objects again. If that fails,
    // contextLost stays set and Draw goes on skipping.
    emscripten_webgl_make_context_current(s.context);
    std::string error;
    if (!s.renderer || !s.renderer->Recreate(error)) {
        Log("cannot make the graphics again ({0})", error);
        return EM_TRUE;
    }
    s.contextLost = false;
    return EM_TRUE;
}

bool IsStandard(const EmscriptenGamepadEvent& e) { return std::string(e.mapping) == "standard"; }

EM_BOOL OnGamepadConnected(int, const EmscriptenGamepadEvent* e, void* userData) {
    StateOf(userData)->pads.OnConnectedEvent(static_cast<int>(e->index), e->id, IsStandard(*e), Input::State().pads());
    return EM_TRUE;
}

EM_BOOL OnGamepadDisconnected(int, const EmscriptenGamepadEvent* e, void* userData) {
    StateOf(userData)->pads.OnDisconnectedEvent(static_cast<int>(e->index), Input::State().pads());
    return EM_TRUE;
}

void FrameThunk(void* userData) { StateOf(userData)->Frame(); }

}  // namespace

/// The page reports a pad's sticks and buttons only when asked: once a frame, before the game's.
void WebHost::State::SampleGamepads() {
    // Stays false when the browser refused the connect callback in Run, so no pad function is
    // called in that case.
    if (!gamepadsAvailable) return;
    GamepadState& state = Input::State().pads();
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) {
        pads.DisconnectAll(state);
        return;
    }
    const int count = std::max(0, emscripten_get_num_gamepads());
    padSlots.resize(static_cast<std::size_t>(count));
    EmscriptenGamepadEvent e{};
    for (int i = 0; i < count; ++i) {
        std::optional<browser::PadSample>& slot = padSlots[static_cast<std::size_t>(i)];
        if (emscripten_get_gamepad_status(i, &e) != EMSCRIPTEN_RESULT_SUCCESS || !e.connected) {
            // An empty slot keeps its position, so that an index in padSlots stays the browser's
            // own pad index.
            slot.reset();
            continue;
        }
        // A slot already filled is written over in place. Readings beyond axisCount and
        // buttonCount may be left from an earlier frame, so only the counts tell which are valid;
        // capping them keeps the loops below inside the sample's arrays.
        browser::PadSample& sample = slot ? *slot : slot.emplace();
        sample.id = e.id;
        sample.standard = IsStandard(e);
        sample.axisCount = std::min(e.numAxes, browser::PadSample::kMaxReadings);
        sample.buttonCount = std::min(e.numButtons, browser::PadSample::kMaxReadings);
        for (int a = 0; a < sample.axisCount; ++a) sample.axes[static_cast<std::size_t>(a)] = e.axis[a];
        for (int b = 0; b < sample.buttonCount; ++b) {
            sample.buttonValues[static_cast<std::size_t>(b)] = e.analogButton[b];
            sample.pressed[static_cast<std::size_t>(b)] = e.digitalButton[b] != 0;
        }
    }
    pads.Apply(padSlots, state);
}

// Called on each animation frame, though not every call steps the game: it may end the run, or
// return early while hidden or when the call comes too soon. The canvas is fitted and input
// gathered before the runtime steps, so the game sees both as they are for this frame.
void WebHost::State::Frame() {
    if (ended) return;
    InputState& input = Input::State();
    // Checked before a new frame starts: with a limit of 3, the fourth call ends the run. A quit
    // asked for during a frame likewise takes effect on the next call.
    if ((config.maxFrames >= 0 && framesRun >= config.maxFrames) || Application::quitRequested()) {
        End(0);
        return;
    }
    if (hidden) return;  // browsers mostly stop animation frames for hidden tabs anyway

    const double now = emscripten_get_now() / 1000.0;
    const int target = Application::targetFrameRate();
    // At a target of 60 the threshold is 0.85 / 60, about 14.2 ms: on a 120 Hz display the call
    // after 8.3 ms is skipped and the one after 16.7 ms runs. Skipping leaves lastFrameStart
    // alone, so the waiting time adds up. A fixed step bypasses this test.
    if (settings->fixedStepSeconds <= 0 && target > 0 && lastFrameStart >= 0 &&
        now - lastFrameStart < kEarlyFrameSlack / target)
        return;  // a 120 Hz display: every other animation frame
    float dt = settings->fixedStepSeconds;
    if (dt <= 0) {
        // With no earlier frame, elapsed is 0 and the step falls back to one ordinary frame, as it
        // does after a stall: a gap of 0.3 s at a target of 60 advances the game by 1/60 s.
        const double elapsed = lastFrameStart >= 0 ? now - lastFrameStart : 0;
        dt = elapsed > 0 && elapsed < kStallSeconds ? static_cast<float>(elapsed)
                                                    : 1.0f / static_cast<float>(target > 0 ? target : 60);
    }
    lastFrameStart = now;

    FitCanvas();
    const std::int64_t frame = framesRun + 1;
    SampleGamepads();
    if (config.script) config.script->Apply(frame, input);
    renderMs = 0;
    const auto begin = std::chrono::steady_clock::now();
    runtime->Frame(dt);
    const double frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    // Draw runs inside the runtime's frame, so its share is subtracted: a 9 ms frame with 6 ms of
    // drawing is recorded as 3 ms.
    stats->Add(frameMs - renderMs);
    // Follows the game's frame, which needs this frame's input, and closes it before browser
    // events for the next one arrive.
    input.EndFrame();
    framesRun = frame;
    // The renderer can notice the loss by itself; the flag then stays set until OnContextRestored
    // succeeds.
    if (renderer && renderer->contextLost()) contextLost = true;
}

WebHost::WebHost(WebHostSettings settings) : settings_(std::move(settings)) {}

WebHost::~WebHost() {
    // Another host may have become the current one since, and must stay registered.
    if (g_current == this) g_current = nullptr;
}

WebHost* WebHost::Current() { return g_current; }
std::int64_t WebHost::FramesRun() const { return state_ ? state_->framesRun : 0; }

double WebHost::DrawCallsPerFrame() const {
    return state_ && state_->framesDrawn > 0 ? state_->drawCalls / static_cast<double>(state_->framesDrawn) : 0;
}

int WebHost::Run(Runtime& runtime, const HostConfig& config) {
    state_ = std::make_unique<State>();
    State& s = *state_;
    s.runtime = &runtime;
    s.config = config;
    s.settings = &settings_;
    s.stats = &stats_;
    if (!config.screenshotPath.empty()) Log("--screenshot is for window builds; the browser's own screenshot serves here");

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // Without an alpha channel the canvas is opaque and the page behind cannot show through.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    s.context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (s.context <= 0 || emscripten_webgl_make_context_current(s.context) != EMSCRIPTEN_RESULT_SUCCESS) {
        Log("cannot draw: this browser gives the page no WebGL");
        // Both failure exits come before any callback is registered, so nothing is left holding
        // the address of the State freed here.
        state_.reset();
        return 1;
    }
    std::string error;
    s.renderer = gl::GlRenderer::Create(error);
    if (!s.renderer) {
        Log("cannot draw with this browser's WebGL ({0})", error);
        state_.reset();
        return 1;
    }
    // Needed before the first FitCanvas, which uses it to limit the drawing buffer.
    s.maxCanvasSide = s.renderer->frameBuilder().atlas().settings().maxTextureSize;
    runtime.renderCallback = [&s] { s.Draw(); };

    void* user = &s;
    emscripten_set_mousedown_callback(kCanvas, user, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, user, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, user, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(kCanvas, user, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, user, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, user, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, user, EM_TRUE, OnTouch);
    // Keys are taken from the window, not the canvas, so they work without the canvas having
    // keyboard focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, OnFocusLost);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, OnFocusGained);
    emscripten_set_visibilitychange_callback(user, EM_TRUE, OnVisibility);
    emscripten_set_beforeunload_callback(user, OnBeforeUnload);
    emscripten_set_webglcontextlost_callback(kCanvas, user, EM_TRUE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, user, EM_TRUE, OnContextRestored);
    s.gamepadsAvailable =
        emscripten_set_gamepadconnected_callback(user, EM_TRUE, OnGamepadConnected) == EMSCRIPTEN_RESULT_SUCCESS;
    if (s.gamepadsAvailable) emscripten_set_gamepaddisconnected_callback(user, EM_TRUE, OnGamepadDisconnected);
    // Gives events that arrive before the first frame real sizes to be mapped with, instead of the
    // 1 by 1 default.
    s.FitCanvas();

    g_current = this;
    // fps 0: the browser's animation frames. Simulating an infinite loop keeps this call (and
    // main's stack with the runtime) from ever returning.
    emscripten_set_main_loop_arg(FrameThunk, user, 0, EM_TRUE);
    return 0;
}

// The forced exit does not come back; the return is there to fit the signature, so callers can
// write it as main's result.
int ExitNow(int code) {
    emscripten_force_exit(code);
    return code;
}

}  // namespace engine::web
