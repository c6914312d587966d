#pragma once
// No window and no sound: exactly 1/60 s frames, as fast as the machine runs them.
#include "engine/platform/host.hpp"

namespace engine {

class HeadlessHost : public Host {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    int Run(Runtime& runtime, const HostConfig& config) override;
};

}  // namespace engine
