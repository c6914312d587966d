#pragma once
// The browser host: the page's <canvas id="canvas"> with a WebGL 1 context driving the GL ES 2
// renderer, the page's touch, mouse and keyboard events, and frames on the browser's animation
// frames. The browser owns the loop, so Run hands it a frame function and never returns to its
// caller: main's locals (the runtime among them) stay alive for the life of the page.
//
// A frame: the events since the last frame (already in the InputState) → scripted input → the
// canvas's size at the device pixel ratio → the game's frame, drawn through the runtime's render
// callback. While the tab is hidden no frames run, sound is suspended and `onBackground` runs
// (where the game makes its profile durable); it also runs when the page is being closed.
#include <functional>

#include "engine/platform/host.hpp"

namespace engine::web {

struct WebHostSettings {
    std::function<void()> onBackground;
    /// After the last frame of a run with a frame limit or a quit, with its exit code.
    std::function<void(int exitCode)> onEnd;
    /// Frames advance exactly this many seconds instead of following the clock; 0 follows it.
    float fixedStepSeconds = 0;
};

class WebHost final : public Host {
public:
    explicit WebHost(WebHostSettings settings = {});
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    /// Starts the frame loop and does not return (see above), except with 1 when no WebGL
    /// context can be made (one log line says why).
    int Run(Runtime& runtime, const HostConfig& config) override;
    double DrawCallsPerFrame() const override;

    /// The host running the page's frames, or null.
    static WebHost* Current();
    std::int64_t FramesRun() const;

    struct State;

private:
    std::unique_ptr<State> state_;
    WebHostSettings settings_;
};

/// Ends the program with `code` before any frame loop started, so the page hears of it
/// (Module.onExit) rather than a page that silently stays blank.
int ExitNow(int code);

}  // namespace engine::web
