#pragma once
// Plays a recorded run headless: each frame with the frame time and screen size it had when it
// was recorded and the recorded input, so the simulation goes exactly as it went.
#include "engine/platform/host.hpp"
#include "match/replay_file.hpp"

namespace Zendrik {

class ReplayHost : public engine::Host {
public:
    /// `config.script` carries the recorded input; the run stops after the recorded frames (or
    /// `config.maxFrames`, when that is fewer).
    explicit ReplayHost(ReplayFile replay) : replay_(std::move(replay)) {}
    int Run(engine::Runtime& runtime, const engine::HostConfig& config) override;

private:
    ReplayFile replay_;
};

}  // namespace Zendrik
