#include "engine/physics/pair_lists.hpp"

#include "engine/physics/simd4.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace engine::physics::detail {
namespace {

// Lists are mostly a handful long: a fixed-width, branch-free look at the first kWideRead values
// (the buffers have room to read that far) costs less than the mispredicted end of a short loop.
constexpr std::uint32_t kWide = PartnerLists::kWideRead;
static_assert(kWide == 8, "two four-lane vectors");

/// Lanes 0..n-1 set, for n up to 8, as two four-lane masks.
inline void LaneMasks(std::uint32_t n, I4& low, I4& high) {
    const I4 lanes{0, 1, 2, 3};
    const I4 count = Splat(static_cast<std::int32_t>(n));
    low = lanes < count;
    high = (lanes + 4) < count;
}

inline bool AnyLane(I4 v) { return (v[0] | v[1] | v[2] | v[3]) != 0; }

bool Contains(std::span<const std::uint32_t> list, std::uint32_t value) {
    const std::uint32_t n = static_cast<std::uint32_t>(list.size());
    if (n == 0) return false;
    if (n > kWide) return std::find(list.begin(), list.end(), value) != list.end();
    const auto* p = reinterpret_cast<const std::int32_t*>(list.data());
    const I4 v = Splat(static_cast<std::int32_t>(value));
    I4 low, high;
    LaneMasks(n, low, high);
    return AnyLane(((Load4(p) == v) & low) | ((Load4(p + 4) == v) & high));
}

bool SameList(const std::uint32_t* a, std::span<const std::uint32_t> b, std::uint32_t n) {
    if (n != b.size()) return false;
    if (n > kWide) return std::equal(a, a + n, b.data());
    const auto* pa = reinterpret_cast<const std::int32_t*>(a);
    const auto* pb = reinterpret_cast<const std::int32_t*>(b.data());
    I4 low, high;
    LaneMasks(n, low, high);
    return !AnyLane(((Load4(pa) != Load4(pb)) & low) | ((Load4(pa + 4) != Load4(pb + 4)) & high));
}

}  // namespace

void CollectNewPairs(const PartnerLists& now, const PartnerLists& before, std::span<const std::uint8_t> reset,
                     bool anyReset, ScratchArray<std::uint64_t>& newKeys) {
    // In grid order: volumes barely move between steps, so last step's lists are met almost in
    // order too.
    const std::uint32_t entries = static_cast<std::uint32_t>(now.slotOfEntry.size());
    for (std::uint32_t e = 0; e < entries; ++e) {
        const std::uint32_t* current = now.partners.data() + now.start[e];
        const std::uint32_t count = now.start[e + 1] - now.start[e];
        if (count == 0) continue;
        const std::uint32_t slot = now.slotOfEntry[e];
        const std::span<const std::uint32_t> previous = before.Of(slot);
        if (!anyReset && SameList(current, previous, count)) continue;  // as last step, in the same order
        const bool slotReset = anyReset && reset[slot];
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::uint32_t partner = current[k];
            // Lists that differ mostly differ by a pair or two: compare in step first.
            bool continued = (k < previous.size() && previous[k] == partner) || Contains(previous, partner) ||
                             Contains(before.Of(partner), slot);
            if (anyReset) continued &= !slotReset && !reset[partner];
            if (!continued) newKeys.Push(PairKey(slot, partner));
        }
    }
}

void SortPairKeys(ScratchArray<std::uint64_t>& keys, ScratchArray<std::uint64_t>& scratch) {
    const std::size_t n = keys.size();
    if (n < 64) {
        std::sort(keys.data(), keys.data() + n);
        return;
    }
    // All eight byte histograms in one read; a byte that every key shares needs no pass.
    std::array<std::array<std::uint32_t, 256>, 8> counts{};
    for (std::size_t i = 0; i < n; ++i)
        for (int d = 0; d < 8; ++d) ++counts[d][(keys[i] >> (8 * d)) & 0xFF];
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
