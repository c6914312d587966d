#pragma once
// Records a run as it plays, for --record: the settings and profile it started from, then each
// frame's input, frame time and screen size. The host's frames reach it through the runtime's
// render callback, which every host calls once a frame after the game has read that frame's input.
#include <cstdint>
#include <optional>
#include <string>

#include "match/replay_input_tape.hpp"
#include "match/replay_file.hpp"

namespace engine {
class Runtime;
}

namespace Zendrik {

class ReplayRecorder {
public:
    struct Settings {
        std::string game;
        std::uint64_t seed = 0;
        int mode = 0;
        bool autopilot = false;
        bool touch = false;
    };
    /// Notes the settings and the profile as it is now (call after the profile is open).
    explicit ReplayRecorder(const Settings& settings);
    /// Hooks into `runtime`'s render callback (after the window host set its own, which still runs).
    void Attach(engine::Runtime& runtime);
    /// The frame that just ran (called from the render callback).
    void OnFrame();
    /// The recording so far.
    ReplayFile Recording() const;

private:
    ReplayFile file_;
    ReplayInputTape tape_;
    bool padReported_ = false;
};

}  // namespace Zendrik
