/*
 * Compares ShortestRoundTripText with std::to_chars character for character, first on chosen edge
 * values, then on 5000 random bit patterns. Both float and double precision are covered, because
 * the shortest text that reads back exactly depends on the precision.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "engine/core/bit_cast.hpp"
#include "engine/core/shortest_float.hpp"

namespace {

// The browser build prints numbers with ShortestRoundTripText; here, where the standard library
// has floating-point to_chars, the two must agree, so logs read the same in both builds.
std::string StdText(double value, bool single) {
    char buf[400];
    // The cast picks the float overload: 0.1 then prints as 0.1, whereas that float widened to
    // double would need 0.10000000149011612.
    const std::to_chars_result r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value))
                                          : std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminator, so r.ptr marks the end of the text.
    return std::string(buf, r.ptr);
}

TEST(ShortestFloat, AgreesWithToCharsOnEdgeValues) {
    const double values[] = {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 2.5, 100.0, 1e6, 1234567.0, 1e-5, 0.0001, 123.456,
                             16777216.0, 3e10, 1e22, 5e-324, 0.3, 1.0 / 3, 57.29578, 9.999999e8,
                             std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()};
    for (double v : values) {
        EXPECT_EQ(engine::ShortestRoundTripText(v, true), StdText(v, true)) << v;
        EXPECT_EQ(engine::ShortestRoundTripText(v, false), StdText(v, false)) << v;
    }
}

TEST(ShortestFloat, AgreesWithToCharsOnRandomBitPatterns) {
    // The fixed seed gives the same patterns on every run, so a failure can be repeated.
    std::mt19937_64 bits(7);
    int compared = 0;
    while (compared < 5000) {
        const std::uint64_t b = bits();
        const float f = engine::BitCast<float>(static_cast<std::uint32_t>(b));
        const double d = engine::BitCast<double>(b);
        // Infinities and NaNs are skipped without being counted, so 5000 finite pairs are
        // compared.
        if (!std::isfinite(f) || !std::isfinite(d)) continue;
        ASSERT_EQ(engine::ShortestRoundTripText(f, true), StdText(f, true)) << f;
        ASSERT_EQ(engine::ShortestRoundTripText(d, false), StdText(d, false)) << d;
        ++compared;
    }
}

}  // namespace
