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

}  // namespace
