#pragma once
// Decoded or synthesized sound: what the mixer plays.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ClipData {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;                    // 1 mono, 2 interleaved stereo
    std::vector<std::int16_t> samples;   // frames * channels
    bool Empty() const { return samples.empty(); }
    double Seconds() const {
        return channels > 0 && sampleRate > 0 ? static_cast<double>(samples.size()) / channels / sampleRate : 0.0;
    }
};

}  // namespace engine
