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

    // Each pass deals the keys out from two halves at once, each half with its own running
    // places: keys of one pass come in near order (the last pass sorted them by the bytes below),
    // so one running place per byte value would make each key wait on the store of the one before.
    scratch.Resize(n);
    std::uint64_t* from = keys.data();
    std::uint64_t* to = scratch.data();
    const std::size_t half = n / 2;
    for (int d = 0; d < 8; ++d) {
        const int shift = 8 * d;
        if (((varying >> shift) & 0xFF) == 0) continue;
        std::array<std::uint32_t, 256> first{}, second{};
        for (std::size_t i = 0; i < half; ++i) ++first[(from[i] >> shift) & 0xFF];
        for (std::size_t i = half; i < n; ++i) ++second[(from[i] >> shift) & 0xFF];
        // The first half's keys of each byte value go before the second half's: the sort stays stable.
        std::uint32_t sum = 0;
        for (std::size_t v = 0; v < 256; ++v) {
            const std::uint32_t a = first[v], b = second[v];
            first[v] = sum;
            second[v] = sum + a;
            sum += a + b;
        }
        for (std::size_t i = 0; i < half; ++i) {
            const std::uint64_t a = from[i], b = from[half + i];
            to[first[(a >> shift) & 0xFF]++] = a;
            to[second[(b >> shift) & 0xFF]++] = b;
        }
        if (n % 2 != 0) to[second[(from[n - 1] >> shift) & 0xFF]++] = from[n - 1];
        std::swap(from, to);
    }
    if (from != keys.data()) std::memcpy(keys.data(), from, n * sizeof(std::uint64_t));
}

}  // namespace engine::physics::detail
