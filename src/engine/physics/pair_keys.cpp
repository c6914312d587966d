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
    // All eight byte histograms in one read; a byte that every key shares needs no pass.
    std::array<std::array<std::uint32_t, 256>, 8> counts{};
    const std::uint64_t* const input = keys.data();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t key = input[i];
#pragma GCC unroll 8
        for (int d = 0; d < 8; ++d) ++counts[static_cast<std::size_t>(d)][(key >> (8 * d)) & 0xFF];
    }
    scratch.Resize(n);
    std::uint64_t* from = keys.data();
    std::uint64_t* to = scratch.data();
    for (int d = 0; d < 8; ++d) {
        std::array<std::uint32_t, 256>& c = counts[static_cast<std::size_t>(d)];
        if (c[(from[0] >> (8 * d)) & 0xFF] == n) continue;
        std::uint32_t sum = 0;
        for (std::uint32_t& v : c) {
            std::uint32_t k = v;
            v = sum;
            sum += k;
        }
        for (std::size_t i = 0; i < n; ++i) to[c[(from[i] >> (8 * d)) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != keys.data()) std::memcpy(keys.data(), from, n * sizeof(std::uint64_t));
}

}  // namespace engine::physics::detail
