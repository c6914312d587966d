#pragma once
// The desktop host: a window (SDL2) with a GL ES 2 renderer. The loop is one call per frame
// (RunOneFrame), so a platform that owns the loop (a browser) can drive the same steps.
//
// A frame: window and input events → scripted input → screen size → the game's frame (which
// draws through the runtime's render callback) → present → wait for the next frame's slot.
// The game is paused (no frames run) while the window is minimised, and while it has no focus
// on a touch device. `onBackground` runs when the window is minimised or loses focus and when
// the run ends, which is where the game makes its profile durable.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/host.hpp"

namespace engine {

struct DesktopHostSettings {
    std::string title = "Snake Arena";
    /// A window size for this run only (`--window`): neither read from nor kept in the window
    /// memory. 0 opens the remembered window, else one that fits the display.
    int width = 0, height = 0;
    /// The file that keeps the window's place, size and fullscreen state between runs; empty
    /// keeps nothing.
    std::filesystem::path windowMemory;
    std::function<void()> onBackground;
    /// Frames advance exactly this many seconds, unpaced, instead of following the clock
    /// (tests and recordings); 0 follows real time.
    float fixedStepSeconds = 0;
};

class DesktopHost final : public Host {
public:
    explicit DesktopHost(DesktopHostSettings settings = {});
    ~DesktopHost() override;

    /// Open, frames until the limit, the window closing or a quit, then Close. 1 when no
    /// window can be opened (one log line says why) or the screenshot cannot be written.
    int Run(Runtime& runtime, const HostConfig& config) override;
    double DrawCallsPerFrame() const override;

    /// Opens the window and the renderer; false (with one log line) when it cannot.
    bool Open(Runtime& runtime, const HostConfig& config);
    /// One frame; false once the run should end.
    bool RunOneFrame();
    /// Writes the screenshot if one was asked for, calls onBackground, closes the window.
    /// Returns the exit code.
    int Close();

private:
    bool RemembersWindow() const;
    struct State;
    std::unique_ptr<State> state_;
    DesktopHostSettings settings_;
    double drawCalls_ = 0;
    std::int64_t framesDrawn_ = 0;
};

/// The desktop host for main(): `MakeDesktopHost({.onBackground = ...})`.
std::unique_ptr<Host> MakeDesktopHost(DesktopHostSettings settings = {});

}  // namespace engine
