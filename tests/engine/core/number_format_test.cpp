/*
 * Pins the text of two integer formatters, digit grouping and zero padding, for zero, negative and
 * long values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/core/number_format.hpp"

namespace {

TEST(NumberFormat, GroupsOfThreeDigitsWithCommas) {
    struct Case { std::int64_t value; const char* shown; };
    // The lowest 64-bit value has no positive counterpart, so negating it in the same type would
    // overflow.
    const Case cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {12345, "12,345"}, {999999, "999,999"}, {1000000, "1,000,000"},
        {-1000, "-1,000"}, {-12, "-12"}, {2147483647, "2,147,483,647"}, {-2147483648LL, "-2,147,483,648"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::GroupedDigits(c.value), c.shown) << c.value;
}

TEST(NumberFormat, ZeroPaddingKeepsLongerNumbersAndTheSign) {
    // The width counts digits, not the sign: −5 at width 2 takes three characters.
    EXPECT_EQ(engine::ZeroPadded(5, 2), "05");
    EXPECT_EQ(engine::ZeroPadded(0, 2), "00");
    EXPECT_EQ(engine::ZeroPadded(123, 2), "123");
    EXPECT_EQ(engine::ZeroPadded(-5, 2), "-05");
}

}  // namespace
