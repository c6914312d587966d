#include "engine/physics/pair_keys.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace engine::physics::detail {

void SortPairKeys(ScratchArray<std::uint64_t>& keys, ScratchArray<std::uint64_t>& scratch) {
    const std::size_t n = keys.size();
    if (n < 64) {
        std::sort(keys.data(), keys.data() + n);
        return;
    }
    // A byte that every key shares needs no pass: slots of a world below 65,536 volumes leave
    // four of the eight alike.
    const std::uint64_t* const input = keys.data();
    std::uint64_t any = 0, all = ~std::uint64_t{0};
    for (std::size_t i = 0; i < n; ++i) {
        any |= input[i];
        all &= input[i];
    }
    const std::uint64_t varying = any ^ all;

    // Each pass deals the keys out from four parts at once, each part with running places of its
    // own: keys of one pass come in near order (the last pass sorted them by the bytes below), so
    // one running place per byte value would make each key wait on the store of the one before.
    constexpr std::size_t kParts = 4;
    scratch.Resize(n);
    std::uint64_t* from = keys.data();
    std::uint64_t* to = scratch.data();
    const std::size_t part = n / kParts;  // the last part also takes the few left over
    for (int d = 0; d < 8; ++d) {
        const int shift = 8 * d;
        if (((varying >> shift) & 0xFF) == 0) continue;
        auto digit = [shift](std::uint64_t key) { return static_cast<std::size_t>((key >> shift) & 0xFF); };
        std::array<std::array<std::uint32_t, 256>, kParts> place{};
        for (std::size_t p = 0; p < kParts; ++p)
            for (std::size_t i = p * part, e = p + 1 == kParts ? n : i + part; i < e; ++i) ++place[p][digit(from[i])];
        // Each part's keys of a byte value go after the earlier parts': the sort stays stable.
        std::uint32_t sum = 0;
        for (std::size_t v = 0; v < 256; ++v)
            for (std::size_t p = 0; p < kParts; ++p) {
                const std::uint32_t count = place[p][v];
                place[p][v] = sum;
                sum += count;
            }
        for (std::size_t i = 0; i < part; ++i)
            for (std::size_t p = 0; p < kParts; ++p) {
                const std::uint64_t key = from[p * part + i];
                to[place[p][digit(key)]++] = key;
            }
        for (std::size_t i = kParts * part; i < n; ++i) to[place[kParts - 1][digit(from[i])]++] = from[i];
        std::swap(from, to);
    }
    if (from != keys.data()) std::memcpy(keys.data(), from, n * sizeof(std::uint64_t));
}

}  // namespace engine::physics::detail
