#include "engine/physics/pair_keys.hpp"

namespace engine::physics::detail {

void SortPairKeys(PairKeyList& keys, PairKeyList& scratch, ScratchArray<std::uint32_t>& counts,
                  std::uint32_t slotCount) {
    const std::size_t n = keys.size();
    // A comparison sort wins on short lists, and needs no table as long as the slot range.
    if (n < 256 || n * 4 < slotCount) {
        std::sort(keys.data(), keys.data() + n);
        return;
    }
    // Both histograms in one read of the keys; then a stable scatter by each half in turn.
    const std::size_t table = std::size_t{slotCount} + 1;
    counts.Resize(2 * table);
    std::uint32_t* byHigh = counts.data();
    std::uint32_t* byLow = counts.data() + table;
    std::fill(byHigh, byHigh + 2 * table, 0u);
    const std::uint64_t* in = keys.data();
    for (std::size_t i = 0; i < n; ++i) {
        ++byHigh[PairHigh(in[i]) + 1];
        ++byLow[PairLow(in[i]) + 1];
    }
    for (std::size_t s = 1; s < table; ++s) {
        byHigh[s] += byHigh[s - 1];
        byLow[s] += byLow[s - 1];
    }
    scratch.Resize(n);
    std::uint64_t* mid = scratch.data();
    for (std::size_t i = 0; i < n; ++i) mid[byHigh[PairHigh(in[i])]++] = in[i];
    std::uint64_t* out = keys.data();
    for (std::size_t i = 0; i < n; ++i) out[byLow[PairLow(mid[i])]++] = mid[i];
}

}  // namespace engine::physics::detail
