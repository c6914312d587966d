#pragma once
// The process-wide sound backend. Headless runs and tests keep the default null backend; a
// window host installs a device backend once at start-up.
//
// No per-frame call is needed: whenever a source reaches the mixer it is first brought up to
// the current runtime's real (unscaled) time, so simulated voices end on schedule in any host.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_mixer.hpp"

namespace engine {

class Audio {
public:
    Audio() = delete;

    /// Replaces the backend; null installs the null backend. Voices of the old backend end with
    /// it and every source notices at its next call.
    static void SetBackend(std::unique_ptr<AudioMixer> mixer);
    /// The installed backend, advanced to the current frame's time.
    static AudioMixer& Mixer();
    /// Changes with each SetBackend, so a source can tell its voice ids belong to a gone backend.
    static std::uint64_t BackendGeneration();
    /// Brings the backend up to the current frame's time; hosts may call it once per frame so a
    /// device backend reclaims finished voices even on frames where no source asks.
    static void Update();
};

}  // namespace engine
