#pragma once
// Simulation cost per frame, for --stats and soak runs (measurement only; gameplay never reads it).
#include <cstdint>
#include <vector>

namespace engine {

class FrameStats {
public:
    void Add(double milliseconds) { samples_.push_back(milliseconds); }
    std::size_t Count() const { return samples_.size(); }
    double Mean() const;
    /// The q-quantile (0..1) by nearest rank.
    double Quantile(double q) const;
    double Max() const;

private:
    std::vector<double> samples_;
};

}  // namespace engine
