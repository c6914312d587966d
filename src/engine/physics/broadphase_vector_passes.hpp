#pragma once
// Private to the grid: the binning of a reused layout and the pair search of a dense level,
// written once for any vector width.
// Included only by the files that instantiate it, each with its own lane type, so a wider
// instantiation can be compiled for a wider instruction set without the narrow one sharing it.
// Holds templates only: nothing here may be compiled twice under one name.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/physics/broadphase_grid.hpp"

namespace engine::physics::detail {

/// −1 on the lanes of quiet entries, else 0, from the meta byte at `meta` on: its quiet bit is
/// the sign bit, so sign-extending the bytes gives the mask.
template <class L>
typename L::I QuietLanes(const std::uint8_t* meta) {
    typename L::SignedBytes bytes;
    std::memcpy(&bytes, meta, sizeof bytes);
    return __builtin_convertvector(bytes, typename L::I) < 0;
}

template <class L>
struct BroadphaseGrid::Probe {
    // Worked out once per entry: its two runs share them, and the key writes between the runs
    // would make the compiler load and spread them again.
    /// `masks`: each layer's collision mask, of which the probe takes its own layer's.
    Probe(const EntryArrays& a, std::uint32_t entry, const std::uint32_t* masks)
        : i(entry), x(L::Splat(a.x[entry])), y(L::Splat(a.y[entry])), r(L::Splat(a.bound[entry])),
          px(L::Splat(a.previousX[entry])), py(L::Splat(a.previousY[entry])), pr(L::Splat(a.previousBound[entry])),
          layers(L::Splat(static_cast<std::int32_t>(masks[a.meta[entry] & kLayerBits]))), self(L::Splat(static_cast<std::int32_t>(entry))) {}
    std::uint32_t i;
    typename L::F x, y, r, px, py, pr;
    typename L::I layers, self;
};

template <class L>
void BroadphaseGrid::EmitDenseLevelVariant(int variant, std::size_t levelIndex, const PairSearch& search) const {
    switch (variant) {
        case 0: EmitDenseLevel<L, false, false, false>(levelIndex, search); break;
        case 1: EmitDenseLevel<L, true, false, false>(levelIndex, search); break;
        case 2: EmitDenseLevel<L, false, true, false>(levelIndex, search); break;
        case 3: EmitDenseLevel<L, true, true, false>(levelIndex, search); break;
        case 4: EmitDenseLevel<L, false, false, true>(levelIndex, search); break;
        case 5: EmitDenseLevel<L, true, false, true>(levelIndex, search); break;
        case 6: EmitDenseLevel<L, false, true, true>(levelIndex, search); break;
        default: EmitDenseLevel<L, true, true, true>(levelIndex, search); break;
    }
}

template <class L, bool kLayerTest, bool kExact, bool kListenersOnly>
void BroadphaseGrid::EmitDenseLevel(std::size_t levelIndex, const PairSearch& search) const {
    const Level& level = levels_[levelIndex];
    const EntryArrays arrays = Entries();
    if constexpr (kListenersOnly) {
        // Quiet volumes never pair with each other, so only the listening ones look around: at all
        // nine cells, taking a listening partner only from the earlier of the two.
        ForEachListener(levelIndex, [&](std::uint32_t i) {
            const Probe<L> probe(arrays, i, search.masks);
            const CellCoord c = CellOf(level, {arrays.x[i], arrays.y[i]});
            ForEachRun(level, {c.x - 1, c.y - 1}, {c.x + 1, c.y + 1}, [&](std::uint32_t begin, std::uint32_t end) {
                EmitRun<L, kLayerTest, kExact, true>(arrays, probe, begin, end, search);
            });
        });
        return;
    }
    // A volume meets the entries after it in its cell and those of the four cells after its own
    // (east, and the three in the next row), so every pair of neighbouring cells is met once. Its
    // cell's later entries and the east cell are one run of entries, the next-row cells another;
    // the empty border cells of a dense level spare any edge tests. Going entry by entry, with
    // each entry's bucket at hand, skips the empty cells (most of an arena's) without a branch
    // for each, which the processor could not foresee.
    //
    // Where circles decide alone, each entry's news in the first lanes of its runs is noted
    // without a branch and keyed after the loop: whether a test finds news is a coin the
    // processor cannot foresee, and each misprediction threw away the loads under way for the
    // entries after it.
    const std::uint32_t stride = static_cast<std::uint32_t>(level.stride);
    const std::uint32_t* cs = cellStart_.data();
    const std::uint32_t* bucketOf = bucketOfEntry_.data();
    if constexpr (!kExact) newsNotes_.Resize(level.last - level.first);
    std::uint64_t* const notes = newsNotes_.data();
    std::size_t noted = 0;
    for (std::uint32_t i = level.first; i < level.last; ++i) {
        const std::uint32_t b = bucketOf[i];
        const std::uint32_t eastEnd = cs[b + 2], belowBegin = cs[b + stride - 1], belowEnd = cs[b + stride + 2];
        const Probe<L> probe(arrays, i, search.masks);
        std::uint32_t eastNews = 0, belowNews = 0;
        EmitRun<L, kLayerTest, kExact, false>(arrays, probe, i + 1, eastEnd, search, kExact ? nullptr : &eastNews);
        EmitRun<L, kLayerTest, kExact, false>(arrays, probe, belowBegin, belowEnd, search,
                                              kExact ? nullptr : &belowNews);
        if constexpr (!kExact) {
            notes[noted] = std::uint64_t{i} << 16 | belowNews << 8 | eastNews;
            noted += (eastNews | belowNews) != 0;
        }
    }
    for (std::size_t k = 0; k < noted; ++k) {
        const std::uint32_t i = static_cast<std::uint32_t>(notes[k] >> 16);
        const std::uint32_t belowBegin = cs[bucketOf[i] + stride - 1];
        const std::uint32_t slot = arrays.slot[i];
        for (std::uint32_t news = notes[k] & 0xFF; news; news &= news - 1)
            search.newKeys->Push(PairKey(slot, arrays.slot[i + 1 + static_cast<std::uint32_t>(__builtin_ctz(news))]));
        for (std::uint32_t news = (notes[k] >> 8) & 0xFF; news; news &= news - 1)
            search.newKeys->Push(
                PairKey(slot, arrays.slot[belowBegin + static_cast<std::uint32_t>(__builtin_ctz(news))]));
    }
}

template <class L>
void BroadphaseGrid::EmitAgainstDenseLevel(const Level& other, std::uint32_t i, bool quietOnly,
                                           const PairSearch& search) const {
    const EntryArrays arrays = Entries();
    Probe<L> probe(arrays, i, search.masks);
    // The listeners-only test keeps a partner that is quiet or comes after the probe; no lane
    // comes after this one, so it keeps the quiet ones alone.
    probe.self = L::Splat(std::numeric_limits<std::int32_t>::max());
    // The cells ForEachNear would visit for the sphere's box.
    const float reach = arrays.bound[i] + other.maxHalf;
    const Vec2 c{arrays.x[i], arrays.y[i]};
    ForEachRun(other, CellOf(other, {c.x - reach, c.y - reach}), CellOf(other, {c.x + reach, c.y + reach}),
               [&](std::uint32_t begin, std::uint32_t end) {
                   if (begin == end) return;  // most rows near a head hold nothing
                   if (quietOnly) EmitRun<L, true, false, true>(arrays, probe, begin, end, search);
                   else EmitRun<L, true, false, false>(arrays, probe, begin, end, search);
               });
}

template <class L, bool kLayerTest, bool kExact, bool kListenersOnly>
void BroadphaseGrid::EmitRun(const EntryArrays& a, const Probe<L>& probe, std::uint32_t begin, std::uint32_t end,
                             const PairSearch& search, std::uint32_t* firstNews) const {
    // A lane per candidate, each where it is now and where it was at the last Build; a pair that
    // overlapped then too is no news, and most steps find news for few of them.
    using F = typename L::F;
    using I = typename L::I;
    constexpr std::uint32_t kLanes = L::kCount;
    const std::uint32_t i = probe.i;
    const F ax = probe.x, ay = probe.y, ar = probe.r, px = probe.px, py = probe.py, pr = probe.pr;
    const I layers = probe.layers, self = probe.self;
    // Lane bits of the candidates from j on that begin a contact (or, when kExact, that might),
    // of the first `inRun` lanes only. Where the lane type can (kCutInBits), the lanes past the
    // run's end are dropped from the bits, with one scalar instruction where a vector compare
    // would queue with the tests; elsewhere the scalar mask costs more than the compare.
    auto test = [&](std::uint32_t j, std::uint32_t inRun, std::uint32_t& hits) {
        const F dx = ax - L::Load(a.x + j), dy = ay - L::Load(a.y + j), rr = ar + L::Load(a.bound + j);
        I hit = dx * dx + dy * dy < rr * rr;
        if constexpr (!L::kCutInBits)
            hit &= L::Iota() + static_cast<std::int32_t>(j) < L::Splat(static_cast<std::int32_t>(end));
        if constexpr (kLayerTest) hit &= (L::Load(a.layerBit + j) & layers) != 0;
        if constexpr (kListenersOnly)
            hit &= QuietLanes<L>(a.meta + j) | (L::Iota() + static_cast<std::int32_t>(j) > self);
        const F qx = px - L::Load(a.previousX + j), qy = py - L::Load(a.previousY + j),
                qr = pr + L::Load(a.previousBound + j);
        const I was = qx * qx + qy * qy < qr * qr;
        if constexpr (!L::kCutInBits) {
            if constexpr (kExact) hits = L::LaneBits(hit);
            return L::LaneBits(hit & ~was);
        } else {
            if constexpr (kExact) hits = L::FirstLanes(L::LaneBits(hit), inRun);
            return L::FirstLanes(L::LaneBits(hit & ~was), inRun);
        }
    };
    auto emit = [&](std::uint32_t j, std::uint32_t news, std::uint32_t hits) {
        if constexpr (kExact) {
            // Circles are only a first test here: boxes need the exact one, and a pair's layers may
            // not have collided at the last Build.
            news = 0;
            for (; hits; hits &= hits - 1) {
                const std::uint32_t k = j + static_cast<std::uint32_t>(__builtin_ctz(hits));
                if (((a.meta[i] | a.meta[k]) & kBoxBit) && !Overlaps(Bounds(i), Bounds(k))) continue;
                if (!WereInContact(i, k, search.previousMasks)) search.newKeys->Push(PairKey(a.slot[i], a.slot[k]));
            }
        }
        for (; news; news &= news - 1)
            search.newKeys->Push(PairKey(a.slot[i], a.slot[j + static_cast<std::uint32_t>(__builtin_ctz(news))]));
    };
    // Most runs are up to eight long: the first eight go without a loop whose end would be
    // mispredicted at nearly every run.
    constexpr std::uint32_t kFirstTests = kPairRunUnrolled / kLanes;
    std::uint32_t news[kFirstTests], hits[kFirstTests] = {};
    std::uint32_t any = 0;
    const std::uint32_t length = end - begin;
    for (std::uint32_t t = 0; t < kFirstTests; ++t) {
        const std::uint32_t inRun = std::min(std::max(length, t * kLanes), (t + 1) * kLanes) - t * kLanes;
        news[t] = test(begin + t * kLanes, inRun, hits[t]);
        any |= news[t] | hits[t];
    }
    if (!kExact && firstNews) {
        for (std::uint32_t t = 0; t < kFirstTests; ++t) *firstNews |= news[t] << (t * kLanes);
    } else if (any != 0) [[unlikely]] {
        for (std::uint32_t t = 0; t < kFirstTests; ++t) emit(begin + t * kLanes, news[t], hits[t]);
    }
    for (std::uint32_t j = begin + kPairRunUnrolled; j < end; j += kLanes) {
        std::uint32_t moreHits = 0;
        const std::uint32_t moreNews = test(j, std::min(end - j, kLanes), moreHits);
        if (moreNews | moreHits) [[unlikely]] emit(j, moreNews, moreHits);
    }
}

/// The x and y of L::kCount consecutive vectors, each on lanes of their own.
template <class L>
inline void Deinterleave(const Vec2* p, typename L::F& xs, typename L::F& ys) {
    typename L::F a, b;
    std::memcpy(&a, p, sizeof a);
    std::memcpy(&b, p + L::kCount / 2, sizeof b);
    // The even lanes of a then b are the x, the odd ones the y (a builtin both GCC and clang know).
    [&]<std::size_t... k>(std::index_sequence<k...>) {
        xs = __builtin_shufflevector(a, b, static_cast<int>(2 * k)...);
        ys = __builtin_shufflevector(a, b, static_cast<int>(2 * k + 1)...);
    }(std::make_index_sequence<L::kCount>{});
}

/// BinnedHalf of L::kCount consecutive half sizes, on lanes.
template <class L>
inline typename L::F BinnedHalves(const Vec2* halves) {
    typename L::F hx, hy;
    Deinterleave<L>(halves, hx, hy);
    const typename L::F half = hx < hy ? hy : hx;
    return half < L::Splat(kMinBinnedHalf) ? L::Splat(kMinBinnedHalf) : half;
}

/// CellIndex of values already scaled, on lanes: the same clamp, truncation and fix-up.
template <class L>
inline typename L::I CellIndexLanes(typename L::F p) {
    using F = typename L::F;
    using I = typename L::I;
    constexpr float kLimit = 1.0e9f;
    const F f = p < -kLimit ? L::Splat(-kLimit) : (kLimit < p ? L::Splat(kLimit) : p);
    const I t = __builtin_convertvector(f, I);
    return t + (f < __builtin_convertvector(t, F));  // a comparison is −1 where true
}

template <class L>
std::size_t BroadphaseGrid::BinGroups(const VolumeArrays& v, std::size_t s, LevelBinning* levels,
                                      std::uint32_t& active) {
    // The same arithmetic as binning one slot, lane by lane, so both find the same cells.
    using F = typename L::F;
    using I = typename L::I;
    constexpr std::size_t kCount = L::kCount;
    static_assert(kCount <= 8);
    constexpr std::uint64_t kEachByte = ~std::uint64_t{0} / 0xFF >> (64 - 8 * kCount);  // 0x01 per slot
    const std::size_t slots = v.flags.size();
    const auto [flags, layers, centers, halves, bucketOfSlot, rankOfSlot, levelOfSlot, counts, levelOfBin] =
        BinningArraysFor(v);

    // The level of the current stretch of groups, as lanes, and its tallies until they go back.
    std::uint8_t runLevel = kUnbinned;
    F inv{}, cellSize{}, maxHalf{};
    I minX{}, minY{}, width{}, height{}, stride{}, base{};
    std::uint64_t quietBytes = 0, flagBytes = 0;
    std::uint32_t layerBits = 0;
    auto handBack = [&] {
        if (runLevel == kUnbinned) return;
        LevelBinning& level = levels[runLevel];
        for (std::size_t k = 0; k < kCount; ++k) level.maxHalf = std::max(level.maxHalf, maxHalf[k]);
        level.quiet += static_cast<std::uint32_t>(quietBytes);
        level.layers |= layerBits;
        for (std::uint64_t b = flagBytes; b != 0; b >>= 8) level.flagsSeen |= static_cast<std::uint8_t>(b);
    };

    for (; s + kCount <= slots; s += kCount) {
        std::uint64_t f = 0;
        std::memcpy(&f, flags + s, kCount);
        if ((f & kEachByte * kSlotActive) != kEachByte * kSlotActive) break;
        const F half = BinnedHalves<L>(halves + s);
        const I bins = reinterpret_cast<I>(half) >> 23;
        const std::int32_t bin = bins[0];
        if (L::LaneBits(bins != L::Splat(bin)) != 0) break;
        const std::uint8_t l = levelOfBin[bin];
        if (l == kUnbinned) break;
        if (l != runLevel) {
            handBack();
            const LevelBinning& level = levels[l];
            runLevel = l;
            inv = L::Splat(level.inv);
            cellSize = L::Splat(level.cellSize);
            maxHalf = L::Splat(0.0f);
            minX = L::Splat(level.minX);
            minY = L::Splat(level.minY);
            width = L::Splat(static_cast<std::int32_t>(level.width));
            height = L::Splat(static_cast<std::int32_t>(level.height));
            stride = L::Splat(static_cast<std::int32_t>(level.stride));
            base = L::Splat(static_cast<std::int32_t>(level.base));
            quietBytes = flagBytes = 0;
            layerBits = 0;
        }
        F cx, cy;
        Deinterleave<L>(centers + s, cx, cy);
        const I gx = CellIndexLanes<L>(cx * inv) - minX, gy = CellIndexLanes<L>(cy * inv) - minY;
        const I fits = (gx >= 0) & (gx < width) & (gy >= 0) & (gy < height) & (2 * half <= cellSize);
        if (L::LaneBits(~fits) != 0) break;
        const I buckets = base + gy * stride + gx;
        std::memcpy(bucketOfSlot + s, &buckets, sizeof buckets);
        std::memset(levelOfSlot + s, l, kCount);
        for (std::size_t k = 0; k < kCount; ++k) {
            rankOfSlot[s + k] = counts[static_cast<std::uint32_t>(buckets[k])]++;
            layerBits |= 1u << layers[s + k];
        }
        maxHalf = maxHalf < half ? half : maxHalf;
        // Byte sums: at most eight slots a group, so no byte carries into the next.
        const std::uint64_t quietLanes = (f >> std::countr_zero(unsigned{kSlotQuiet})) & kEachByte;
        quietBytes += quietLanes * 0x0101010101010101ull >> 56;
        flagBytes |= f;
        active += kCount;
        if (quietLanes != kEachByte && !tooManyListeners_)
            for (std::uint64_t listening = kEachByte & ~quietLanes; listening; listening &= listening - 1)
                NoteListener(s + static_cast<std::size_t>(std::countr_zero(listening)) / 8);
    }
    handBack();
    return s;
}

template <class L>
std::size_t BroadphaseGrid::BinMixedGroups(const VolumeArrays& v, std::size_t s, std::uint32_t& active) {
    // Groups whose slots lie in several levels, or are not all active: most of a match's, where
    // pellets, segments of snakes of every size and freed slots take turns. Each lane takes its
    // level's figures from tables of the levels by a permute, and its level from the levels' size
    // bins, which are contiguous and in order; the counts go slot by slot. The same arithmetic as
    // binning one slot. The levels' tallies are left to a pass over their entries.
    using F = typename L::F;
    using I = typename L::I;
    constexpr std::size_t kCount = L::kCount;
    static_assert(kCount == 8);
    const std::size_t slots = v.flags.size();
    const std::size_t levelCount = levelScratch_.size();
    if (levelCount > kCount) return s;
    const LevelBinning* const levels = levelScratch_.data();
    F invOf{}, cellSizeOf{};
    I minXOf{}, minYOf{}, widthOf{}, heightOf{}, strideOf{}, baseOf{}, lastBinOf{};
    for (std::size_t l = 0; l < levelCount; ++l) {
        const LevelBinning& c = levels[l];
        invOf[l] = c.inv;
        cellSizeOf[l] = c.cellSize;
        minXOf[l] = c.minX;
        minYOf[l] = c.minY;
        widthOf[l] = static_cast<std::int32_t>(c.width);
        heightOf[l] = static_cast<std::int32_t>(c.height);
        strideOf[l] = static_cast<std::int32_t>(c.stride);
        baseOf[l] = static_cast<std::int32_t>(c.base);
        lastBinOf[l] = c.lastBin;
    }
    const I firstBin = L::Splat(levels[0].firstBin);
    // A slot out of the world is counted in the bucket past the levels', which no level reads.
    const I spareBucket = L::Splat(static_cast<std::int32_t>(bucketTotal_));
    const I unbinned = L::Splat(kUnbinned);
    const auto [flags, layers, centers, halves, bucketOfSlot, rankOfSlot, levelOfSlot, counts, levelOfBin] =
        BinningArraysFor(v);
    const std::size_t start = s;
    for (; s + kCount <= slots; s += kCount) {
        const I f = L::SignedBytesAt(flags + s);
        const I on = (f & kSlotActive) != 0;
        const F half = BinnedHalves<L>(halves + s);
        const I bins = reinterpret_cast<I>(half) >> 23;
        I level = L::Splat(0);
        for (std::size_t l = 1; l < levelCount; ++l) level -= bins >= L::Splat(levels[l].firstBin);
        // A slot out of the world keeps whatever it last held; its lanes count as at the origin.
        F cx, cy;
        Deinterleave<L>(centers + s, cx, cy);
        cx = reinterpret_cast<F>(reinterpret_cast<I>(cx) & on);
        cy = reinterpret_cast<F>(reinterpret_cast<I>(cy) & on);
        const F inv = L::Permute(invOf, level);
        const I gx = CellIndexLanes<L>(cx * inv) - L::Permute(minXOf, level);
        const I gy = CellIndexLanes<L>(cy * inv) - L::Permute(minYOf, level);
        const I fits = (bins >= firstBin) & (bins <= L::Permute(lastBinOf, level)) & (gx >= 0) &
                       (gx < L::Permute(widthOf, level)) & (gy >= 0) & (gy < L::Permute(heightOf, level)) &
                       (2 * half <= L::Permute(cellSizeOf, level));
        if (L::LaneBits(~fits & on) != 0) break;
        const I buckets = on ? L::Permute(baseOf, level) + gy * L::Permute(strideOf, level) + gx : spareBucket;
        const I levelBytes = on ? level : unbinned;
        std::memcpy(bucketOfSlot + s, &buckets, sizeof buckets);
        for (std::size_t k = 0; k < kCount; ++k) {
            rankOfSlot[s + k] = counts[static_cast<std::uint32_t>(buckets[k])]++;
            levelOfSlot[s + k] = static_cast<std::uint8_t>(levelBytes[k]);
        }
        active += static_cast<std::uint32_t>(std::popcount(L::LaneBits(on)));
        if (!tooManyListeners_)
            for (std::uint32_t bits = L::LaneBits(on & ((f & kSlotQuiet) == 0)); bits; bits &= bits - 1)
                NoteListener(s + static_cast<std::size_t>(__builtin_ctz(bits)));
    }
    if (s != start) tallyFromEntries_ = true;
    return s;
}

}  // namespace engine::physics::detail
