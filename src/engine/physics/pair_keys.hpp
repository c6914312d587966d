#pragma once
// Private to the physics world: overlap pairs as sorted 64-bit keys (lower slot << 32 | higher
// slot), which makes "new this step" a single merge of this step's list with the last one.
#include <algorithm>
#include <cstdint>
#include <span>

#include "engine/physics/scratch_array.hpp"

namespace engine::physics::detail {

using PairKeyList = ScratchArray<std::uint64_t>;

inline std::uint32_t PairLow(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }
inline std::uint32_t PairHigh(std::uint64_t key) { return static_cast<std::uint32_t>(key); }
inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return (std::uint64_t{std::min(a, b)} << 32) | std::max(a, b);
}

/// Sorts unique pair keys whose slots are below `slotCount`. Linear in keys + slots: two
/// counting-sort passes, by the higher slot and then (stably) by the lower one.
void SortPairKeys(PairKeyList& keys, PairKeyList& scratch, ScratchArray<std::uint32_t>& counts,
                  std::uint32_t slotCount);

/// Calls onNew(key) for each key of `now` that is not in `before`, or that is but names a slot
/// flagged in `reset` (a volume that was disabled or destroyed since). Both lists sorted.
template <class F>
void ForEachNewPair(std::span<const std::uint64_t> now, std::span<const std::uint64_t> before,
                    std::span<const std::uint8_t> reset, bool anyReset, F&& onNew) {
    std::size_t j = 0;
    for (std::uint64_t key : now) {
        while (j < before.size() && before[j] < key) ++j;
        bool continued = j < before.size() && before[j] == key;
        if (continued && anyReset && (reset[PairLow(key)] || reset[PairHigh(key)])) continued = false;
        if (!continued) onNew(key);
    }
}

}  // namespace engine::physics::detail
