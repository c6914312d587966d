#pragma once
// Private to the physics world: a contact pair as one sortable key.
#include <cstdint>

#include "engine/physics/scratch_array.hpp"

namespace engine::physics::detail {

/// Lower slot << 32 | higher slot: sorting these sorts contacts by (a.index, b.index).
inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    // Which of two partners has the lower slot is a coin toss: a branch on it would be mispredicted
    // half the time, so both orders are taken with conditional moves.
    const std::uint32_t lo = a < b ? a : b, hi = a < b ? b : a;
    return (std::uint64_t{lo} << 32) | hi;
}
inline std::uint32_t PairLow(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }
inline std::uint32_t PairHigh(std::uint64_t key) { return static_cast<std::uint32_t>(key); }

/// Sorts keys ascending: a byte-wise radix sort that skips the bytes all keys share.
void SortPairKeys(ScratchArray<std::uint64_t>& keys, ScratchArray<std::uint64_t>& scratch);

}  // namespace engine::physics::detail
