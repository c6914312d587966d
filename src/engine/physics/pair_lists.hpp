#pragma once
// Private to the physics world: the overlapping pairs of one step, as partner lists grouped by
// the slot that found each pair, and the comparison of two steps' lists that yields new contacts.
//
// Each pair is found once per step, from one of its two volumes (which one depends on their cells).
// A pair overlapping at both steps is therefore in this step's list of a or of b, and in the last
// step's list of a or of b. Most lists come out exactly as they did the step before, which is the
// cheap case; the others are checked pair by pair.
#include <algorithm>
#include <cstdint>
#include <span>

#include "engine/physics/scratch_array.hpp"

namespace engine::physics::detail {

/// Lower slot << 32 | higher slot: sorting these sorts contacts by (a.index, b.index).
inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}
inline std::uint32_t PairLow(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }
inline std::uint32_t PairHigh(std::uint64_t key) { return static_cast<std::uint32_t>(key); }

/// One step's pairs: for each binned volume, the partners it found, grouped by its place in the
/// grid (so the grid writes them in the order it meets the volumes), and where each slot's
/// group is.
struct PartnerLists {
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    ScratchArray<std::uint32_t> partners;     // grouped by grid entry
    ScratchArray<std::uint32_t> start;        // per grid entry, and one past the last
    ScratchArray<std::uint32_t> entryOfSlot;  // per slot; kNone when it was not binned
    ScratchArray<std::uint32_t> slotOfEntry;  // per grid entry

    std::span<const std::uint32_t> Of(std::uint32_t slot) const {
        if (slot >= entryOfSlot.size() || entryOfSlot[slot] == kNone) return {};
        const std::uint32_t e = entryOfSlot[slot];
        return {partners.data() + start[e], start[e + 1] - start[e]};
    }
    std::uint32_t SlotCount() const { return static_cast<std::uint32_t>(entryOfSlot.size()); }
    /// Every list can then be read kWideRead values wide without leaving the buffer.
    static constexpr std::uint32_t kWideRead = 8;
    void PadForWideReads() {
        partners.Reserve(kWideRead);
        std::fill(partners.end(), partners.end() + kWideRead, 0u);
    }
    void Swap(PartnerLists& other) noexcept {
        partners.Swap(other.partners);
        start.Swap(other.start);
        entryOfSlot.Swap(other.entryOfSlot);
        slotOfEntry.Swap(other.slotOfEntry);
    }
};

/// Appends the key of every pair in `now` that is not in `before`, or that is but names a slot
/// flagged in `reset` (a volume disabled or destroyed since). Unsorted.
void CollectNewPairs(const PartnerLists& now, const PartnerLists& before, std::span<const std::uint8_t> reset,
                     bool anyReset, ScratchArray<std::uint64_t>& newKeys);

/// Sorts keys ascending: a byte-wise radix sort that skips the bytes all keys share.
void SortPairKeys(ScratchArray<std::uint64_t>& keys, ScratchArray<std::uint64_t>& scratch);

}  // namespace engine::physics::detail
