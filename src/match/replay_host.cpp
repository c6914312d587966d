/*
 * Plays the recorded frame runs through the runtime, each frame applying its scripted input,
 * stepping by the recorded time, closing the input and printing notices, with only the runtime
 * step timed into the statistics.
 */
#include "match/replay_host.hpp"

#include <chrono>

#include "engine/core/application.hpp"
#include "engine/core/notice.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"

namespace Zendrik {

int ReplayHost::Run(engine::Runtime& runtime, const engine::HostConfig& config) {
    engine::InputState& input = engine::Input::State();
    std::int64_t frame = 1;
    for (const ReplayFile::FrameRun& run : replay_.frames) {
        engine::Screen::SetSize(run.width, run.height);
        for (std::int64_t i = 0; i < run.count; ++i, ++frame) {
            // The count starts at 1 and carries across runs: a limit of 10 plays frames 1 to 10,
            // and a negative one sets no limit.
            if (config.maxFrames >= 0 && frame > config.maxFrames) return 0;
            if (config.script) config.script->Apply(frame, input);
            const auto begin = std::chrono::steady_clock::now();
            runtime.Frame(run.seconds);
            stats_.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
            input.EndFrame();
            engine::notice::PrintNew();
            if (engine::Application::quitRequested()) return 0;
        }
    }
    return 0;
}

}  // namespace Zendrik
