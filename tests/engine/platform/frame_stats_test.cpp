#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/frame_stats.hpp"

namespace {

TEST(FrameStats, ShortRunsGiveExactNearestRankFigures) {
    engine::FrameStats s;
    EXPECT_EQ(s.Quantile(0.5), 0);
    for (double ms : {0.4, 0.1, 0.3, 0.2, 5.0}) s.Add(ms);
    EXPECT_EQ(s.Count(), 5u);
    EXPECT_DOUBLE_EQ(s.Mean(), 6.0 / 5);
    EXPECT_DOUBLE_EQ(s.Quantile(0), 0.1);
    EXPECT_DOUBLE_EQ(s.Quantile(0.5), 0.3);
    EXPECT_DOUBLE_EQ(s.Quantile(0.8), 0.4);
    EXPECT_DOUBLE_EQ(s.Quantile(0.99), 5.0);
    EXPECT_DOUBLE_EQ(s.Max(), 5.0);
}

// Hours of frames keep a bounded summary whose quantiles stay within one percent of the exact ones.
TEST(FrameStats, LongRunsStayWithinOnePercentOfTheExactQuantiles) {
    engine::FrameStats s;
    const std::size_t n = engine::FrameStats::kExactSamples * 4;
    // Frame i costs 0.05 ms + i·1e-5 ms: the exact q-quantile is the cost of frame ceil(q·n) − 1.
    for (std::size_t i = 0; i < n; ++i) s.Add(0.05 + 1e-5 * static_cast<double>(i));
    for (double q : {0.01, 0.5, 0.9, 0.99, 0.999}) {
        const double exact = 0.05 + 1e-5 * (std::ceil(q * static_cast<double>(n)) - 1);
        EXPECT_NEAR(s.Quantile(q), exact, exact * 0.0101) << q;
    }
    EXPECT_DOUBLE_EQ(s.Max(), 0.05 + 1e-5 * static_cast<double>(n - 1));
    EXPECT_EQ(s.Quantile(1), s.Max());
    EXPECT_NEAR(s.Mean(), 0.05 + 1e-5 * static_cast<double>(n - 1) / 2, 1e-9);
}

// The p99.9 of a run is its spikes: it turns from the usual frame to the spike exactly when more
// than one frame in a thousand spikes, in the exact part and in the histogram part alike.
struct SpikeCase {
    std::size_t frames;
    std::size_t spikes;
    double expected;
};

class FrameStatsP999 : public testing::TestWithParam<SpikeCase> {};

TEST_P(FrameStatsP999, CountsTheSlowestTenthOfAPercent) {
    const SpikeCase c = GetParam();
    constexpr double kUsual = 0.08;
    constexpr double kSpike = 1.5;
    engine::FrameStats s;
    // The spikes come first, as a scene load's do, so nothing depends on their being last.
    for (std::size_t i = 0; i < c.frames; ++i) s.Add(i < c.spikes ? kSpike : kUsual);
    const bool exact = c.frames <= engine::FrameStats::kExactSamples;
    EXPECT_NEAR(s.Quantile(0.999), c.expected, exact ? 0 : c.expected * 0.0101);
    EXPECT_LE(s.Quantile(0.999), s.Max());
}

constexpr std::size_t kLong = engine::FrameStats::kExactSamples * 2;  // rank 130,941 of 131,072
INSTANTIATE_TEST_SUITE_P(
    ExactAndHistogram, FrameStatsP999,
    testing::Values(SpikeCase{1, 1, 1.5},           // a single frame is its own p99.9
                    SpikeCase{999, 0, 0.08},        //
                    SpikeCase{1000, 1, 0.08},       // rank 999: the one spike is above it
                    SpikeCase{1000, 2, 1.5},        //
                    SpikeCase{3600, 3, 0.08},       // rank 3,597 of a 3,600-frame match
                    SpikeCase{3600, 4, 1.5},        //
                    SpikeCase{kLong, 131, 0.08},    // past the exact samples: from the buckets
                    SpikeCase{kLong, 132, 1.5},     //
                    SpikeCase{kLong, kLong, 1.5}));  // capped at the slowest frame seen

}  // namespace
