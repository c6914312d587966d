#pragma once
// A host drives the frame loop: it feeds input, calls Runtime::Frame and presents the result.
#include <cstdint>
#include <string>

#include "engine/platform/frame_stats.hpp"

namespace engine {

class Runtime;
class ScriptedInput;

struct HostConfig {
    std::int64_t maxFrames = -1;       // stop after this many frames; -1 runs until the game quits
    ScriptedInput* script = nullptr;   // frame-stamped input played before each frame
    std::string screenshotPath;        // window hosts write the last frame here
    bool touch = false;                // act as a touch device
    bool showStats = false;
};

class Host {
public:
    virtual ~Host() = default;
    /// Runs frames until the limit or a quit; returns the process exit code.
    virtual int Run(Runtime& runtime, const HostConfig& config) = 0;
    const FrameStats& stats() const { return stats_; }
    /// Mean draw calls per frame (0 when nothing is drawn).
    virtual double DrawCallsPerFrame() const { return 0; }

protected:
    FrameStats stats_;
};

}  // namespace engine
