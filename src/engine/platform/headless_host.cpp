/*
 * Runs the game in a plain loop, one fixed step per pass, until the frame limit or a quit request;
 * both end with exit code 0.
 */
#include "engine/platform/headless_host.hpp"

#include <chrono>

#include "engine/core/application.hpp"
#include "engine/core/notice.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"

namespace engine {

int HeadlessHost::Run(Runtime& runtime, const HostConfig& config) {
    InputState& input = Input::State();
    // Frames count from 1, so a limit of 0 runs none.
    for (std::int64_t frame = 1; config.maxFrames < 0 || frame <= config.maxFrames; ++frame) {
        if (config.script) config.script->Apply(frame, input);
        auto begin = std::chrono::steady_clock::now();
        runtime.Frame(kFrameSeconds);
        auto end = std::chrono::steady_clock::now();
        // Only the runtime's frame is timed, not the script or the notices.
        stats_.Add(std::chrono::duration<double, std::milli>(end - begin).count());
        input.EndFrame();
        notice::PrintNew();
        if (Application::quitRequested()) break;
    }
    return 0;
}

}  // namespace engine
