#pragma once
// Simulation cost per frame, for --stats and soak runs (measurement only; gameplay never reads it).
//
// Memory stays bounded however long the game runs: the first kExactSamples frames are kept as
// they are, so the quantiles of any shorter run are exact; past that they come from a histogram of
// buckets one percent wide, so they are within one percent of the exact figure.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class FrameStats {
public:
    static constexpr std::size_t kExactSamples = 1u << 16;

    void Add(double milliseconds);
    std::size_t Count() const { return count_; }
    double Mean() const { return count_ ? sum_ / static_cast<double>(count_) : 0; }
    /// The q-quantile (0..1) by nearest rank.
    double Quantile(double q) const;
    double Max() const { return max_; }

private:
    // Buckets grow by 1% from kLowest ms; the first holds everything below, the last everything above.
    static constexpr double kLowest = 1e-4;
    static constexpr double kGrowth = 1.01;
    static constexpr std::size_t kBuckets = 2048;  // up to about 70 s a frame
    static std::size_t BucketOf(double milliseconds);
    static double BucketValue(std::size_t bucket);

    std::vector<double> exact_;
    std::array<std::uint64_t, kBuckets> buckets_{};
    std::size_t count_ = 0;
    double sum_ = 0;
    double max_ = 0;
};

}  // namespace engine
