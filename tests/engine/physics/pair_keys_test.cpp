#include "engine/physics/pair_keys.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace engine::physics::detail {
namespace {

TEST(PairKeySort, SortsLikeStdSortForEverySizeOfWorld) {
    // The sort skips the bytes all keys share: slots of a small world leave half of them alike,
    // a single far slot makes them vary, and a world of few slots leaves one byte to sort by.
    struct Case {
        const char* what;
        std::size_t count;
        std::uint32_t slotBits;  // the bits a slot may have
        bool oneFarSlot;
    };
    const Case cases[] = {
        {"a few, sorted without radix", 40, 0x3FF, false},
        {"many in a small world", 3001, 0x7FFF, false},
        {"slots up to 16 bits", 2999, 0xFFFF, false},
        {"slots past 16 bits", 3002, 0x3FFFFF, false},
        {"slots of every size", 3000, ~0u, false},
        {"a small world but for one slot", 3000, 0x7FFF, true},
        {"only the top bit of each byte varies", 503, 0x80808080, false},
        {"all alike but the lowest bits", 500, 3, false},
    };
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        auto slot = [&](std::mt19937& r) { return static_cast<std::uint32_t>(r()) & c.slotBits; };
        ScratchArray<std::uint64_t> keys, scratch;
        for (std::size_t i = 0; i < c.count; ++i) keys.Push(PairKey(slot(rng), slot(rng)));
        if (c.oneFarSlot) keys[c.count / 2] = PairKey(3, 70000);
        std::vector<std::uint64_t> want(keys.view().begin(), keys.view().end());
        std::sort(want.begin(), want.end());
        SortPairKeys(keys, scratch);
        ASSERT_EQ(keys.size(), want.size()) << c.what;
        EXPECT_TRUE(std::equal(want.begin(), want.end(), keys.data())) << c.what;
    }
}

}  // namespace
}  // namespace engine::physics::detail
