#include "engine/physics/broadphase_grid.hpp"

#include <cstring>
#include <limits>

#include "engine/core/bit_cast.hpp"
#include "engine/physics/broadphase_vector_passes.hpp"
#include "engine/physics/simd4.hpp"

namespace engine::physics::detail {
namespace {

// Similar sizes share a level while its largest half size stays within this factor of its smallest.
constexpr float kLevelSizeRatio = 2.0f;
constexpr std::size_t kBinCount = 256;  // one per float exponent

inline float BinnedHalf(Vec2 half) { return std::max(std::max(half.x, half.y), kMinBinnedHalf); }
inline std::size_t BinOf(float half) { return BitCast<std::uint32_t>(half) >> 23; }
constexpr std::uint32_t kLanes = 4;
constexpr std::uint32_t kPadding = kPairRunUnrolled;  // entries past the last that loads may read
static_assert(kPadding >= 2 * kLanes);
// Cells a little larger than the largest volume needs, so that a level laid out while its
// volumes grow (a growing snake's segments, a pellet swelling in) can be reused for a while
// instead of laid out again at every step its largest volume grows.
constexpr float kCellHeadroom = 1.125f;
constexpr std::int32_t kReuseMargin = 2;          // cells around a dense level's volumes
constexpr int kReuseBackoffSteps = 3;              // steps that lay out afresh after a failed reuse
constexpr std::int64_t kSparseCellsPerVolume = 4;  // more cells than this per volume: coarser cells
constexpr int kMaxCoarsening = 3;                  // at most 8 times the finest cell size
constexpr std::size_t kSlotsBinnedAlone = 8;       // after a group the lanes left: one of either width
// Listening volumes up to one in this many slots are listed while binning; more are picked out
// by a pass over the entries.
constexpr std::size_t kSlotsPerListenerListed = 16;

typedef std::int8_t SignedBytes4 __attribute__((vector_size(4)));

/// The four lanes every target has, for the vector passes.
struct Lanes4 {
    using F = F4;
    using I = I4;
    using SignedBytes = SignedBytes4;
    static constexpr std::uint32_t kCount = 4;
    static F Splat(float v) { return detail::Splat(v); }
    static I Splat(std::int32_t v) { return detail::Splat(v); }
    static F Load(const float* p) { return Load4(p); }
    static I Load(const std::int32_t* p) { return Load4(p); }
    static I Iota() { return I{0, 1, 2, 3}; }
    static std::uint32_t LaneBits(I v) { return detail::LaneBits(v); }
    static constexpr bool kCutInBits = false;  // see EmitRun
};

bool gPreferWideLanes = true;

/// Replaces each count with the sum of it and all before it. Eight at a time, so the sum carried
/// from one group to the next waits on one add and one shuffle per group instead of an add per
/// count: a field's table has tens of thousands of cells.
void RunningSum(std::uint32_t* counts, std::size_t n) {
    typedef std::uint32_t U4 __attribute__((vector_size(16)));
    auto load = [&](std::size_t i) {
        U4 v;
        std::memcpy(&v, counts + i, sizeof v);
        return v;
    };
    auto scan = [](U4 v) {
        const U4 zero{};
        v += __builtin_shufflevector(zero, v, 0, 4, 5, 6);
        return v + __builtin_shufflevector(zero, v, 0, 1, 4, 5);
    };
    U4 carry{};
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        U4 a = scan(load(i)), b = scan(load(i + 4));
        b += __builtin_shufflevector(a, a, 3, 3, 3, 3);
        a += carry;
        b += carry;
        std::memcpy(counts + i, &a, sizeof a);
        std::memcpy(counts + i + 4, &b, sizeof b);
        carry = __builtin_shufflevector(b, b, 3, 3, 3, 3);
    }
    for (std::uint32_t running = carry[0]; i < n; ++i) counts[i] = running += counts[i];
}

}  // namespace

void PreferWideLanes(bool prefer) { gPreferWideLanes = prefer; }

bool gPreferOneByOneQueries = false;

void PreferOneByOneQueries(bool prefer) { gPreferOneByOneQueries = prefer; }

bool OneByOneQueries() { return !SA_PHYSICS_VECTOR_INSTRUCTIONS || gPreferOneByOneQueries; }

bool WideLanes() {
#if SA_PHYSICS_WIDE_LANES
    static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
    return available && gPreferWideLanes;
#else
    return false;
#endif
}

void BroadphaseGrid::Build(const VolumeArrays& v) {
    const std::size_t slots = v.flags.size();
    x_.Swap(lastX_);
    y_.Swap(lastY_);
    bound_.Swap(lastBound_);
    meta_.Swap(lastMeta_);
    boxHalf_.Swap(lastBoxHalf_);
    entryOfSlot_.Swap(lastEntryOfSlot_);
    const std::size_t lastSlots = lastEntryOfSlot_.size();  // every slot of the last Build has one
    // The last Build's first padding entry holds an absent volume: where a slot not binned then
    // (nor created yet) was.
    const std::uint32_t lastAbsent = entryCount_;
    if (lastSlots < slots) {
        lastEntryOfSlot_.Resize(slots);
        std::fill(lastEntryOfSlot_.data() + lastSlots, lastEntryOfSlot_.data() + slots, lastAbsent);
    }

    // Volumes mostly stay in their dense levels from step to step (every segment of a benchmark
    // arena; a match's segments and pellets under the border's level): then the last step's levels
    // are tried as they are, and the size histogram and the layout are only worked out afresh when
    // some volume no longer suits them. A failed try costs a partial pass, so after one the next
    // few steps lay out afresh at once.
    std::uint32_t activeCount = 0;
    const bool allDense =
        !levels_.empty() && std::none_of(levels_.begin(), levels_.end(), [](const Level& l) { return l.wrapped; });
    bool binned = false;
    // A count per bucket, one for the lanes of slots out of the world, and the end.
    if (allDense && reuseBackoff_ == 0) {
        cellStart_.assign(std::size_t{bucketTotal_} + 2, 0);
        binned = BinIntoLevels<true>(v, activeCount);
        if (!binned) reuseBackoff_ = kReuseBackoffSteps;
    } else if (reuseBackoff_ > 0) {
        --reuseBackoff_;
    }
    if (!binned) {
        bucketTotal_ = LayOutLevels(v);
        cellStart_.assign(std::size_t{bucketTotal_} + 2, 0);
        BinIntoLevels<false>(v, activeCount);
    }
    RunningSum(cellStart_.data(), std::size_t{bucketTotal_} + 1);

    entryCount_ = activeCount;
    const std::size_t padded = std::size_t{activeCount} + kPadding;
    for (auto* a : {&x_, &y_, &bound_, &previousX_, &previousY_, &previousBound_}) a->Resize(padded);
    for (auto* a : {&slot_, &layerBit_}) a->Resize(padded);
    bucketOfEntry_.Resize(activeCount);
    meta_.Resize(padded);
    boxHalf_.Resize(activeCount);
    entryOfSlot_.Resize(slots);
    constexpr float kAbsent = std::numeric_limits<float>::quiet_NaN();  // fails every overlap test
    const std::uint8_t* const flags = v.flags.data();
    const std::uint8_t* const layers = v.layer.data();
    const Vec2* const centers = v.center.data();
    const Vec2* const halves = v.half.data();
    const std::uint32_t* const bucketOfSlot = bucketOfSlot_.data();
    const std::uint32_t* const rankOfSlot = rankOfSlot_.data();
    const std::uint8_t* const levelOfSlot = levelOfSlot_.data();
    const std::uint32_t* const bucketStart = cellStart_.data();
    float* const x = x_.data();
    float* const y = y_.data();
    float* const bound = bound_.data();
    std::uint32_t* const slotOf = slot_.data();
    std::uint32_t* const bucketOfEntry = bucketOfEntry_.data();
    std::uint32_t* const layerBit = layerBit_.data();
    std::uint8_t* const meta = meta_.data();
    Vec2* const boxHalf = boxHalf_.data();
    std::uint32_t* const entryOfSlot = entryOfSlot_.data();
    float* const px = previousX_.data();
    float* const py = previousY_.data();
    float* const pBound = previousBound_.data();
    const float* const lastX = lastX_.data();
    const float* const lastY = lastY_.data();
    const float* const lastBound = lastBound_.data();
    const std::uint32_t* const lastEntryOfSlot = lastEntryOfSlot_.data();
    // Where each volume goes first, then each entry filled in order: the entries' dozen arrays
    // are written front to back instead of each at a scattered place per volume, and what is
    // read at scattered places instead (the world's arrays per slot, small enough to stay in
    // the cache, and the last Build's entries, mostly in the same order) can be read in parallel.
    for (std::size_t s = 0; s < slots; ++s) {
        if (levelOfSlot[s] == kUnbinned) {
            entryOfSlot[s] = activeCount;  // absent, to the next Build
            continue;
        }
        const std::uint32_t b = bucketOfSlot[s];
        const std::uint32_t i = bucketStart[b] + rankOfSlot[s];
        slotOf[i] = static_cast<std::uint32_t>(s);
        bucketOfEntry[i] = b;
        entryOfSlot[s] = i;
    }
    // Each entry now, then as it was: two loops, each with few enough arrays that the compiler
    // keeps all their addresses in registers.
    for (std::uint32_t i = 0; i < activeCount; ++i) {
        const std::size_t s = slotOf[i];
        const Vec2 c = centers[s], h = halves[s];
        const std::uint8_t f = flags[s], layer = layers[s];
        const bool box = (f & kSlotBox) != 0;
        x[i] = c.x;
        y[i] = c.y;
        // A box's circle is a hair over its corner distance, so rounding never makes it miss.
        bound[i] = box ? std::sqrt(h.x * h.x + h.y * h.y) * (1 + 1e-5f) : h.x;
        layerBit[i] = 1u << layer;
        if (box) boxHalf[i] = h;
        meta[i] = static_cast<std::uint8_t>(layer | (box ? kBoxBit : 0) | ((f & kSlotQuiet) ? kQuietBit : 0));
    }
    if (lastSlots == 0) {  // the first Build: nothing was there
        for (std::uint32_t i = 0; i < activeCount; ++i) {
            px[i] = kAbsent;
            py[i] = pBound[i] = 0;
        }
    } else {
        // A slot that was not binned then reads the absent entry, and one that left the world
        // since had its entry hidden. Only the circles are copied: the rest of a volume as it was
        // is read from its last entry, by the exact tests that need it.
        for (std::uint32_t i = 0; i < activeCount; ++i) {
            const std::uint32_t e = lastEntryOfSlot[slotOf[i]];
            px[i] = lastX[e];
            py[i] = lastY[e];
            pBound[i] = lastBound[e];
        }
    }
    for (std::size_t i = activeCount; i < padded; ++i) {
        x_[i] = kAbsent;  // the first is where the next Build finds volumes absent now
        y_[i] = bound_[i] = 0;
        meta_[i] = 0;
        previousX_[i] = previousY_[i] = previousBound_[i] = 0;
        slot_[i] = layerBit_[i] = 0;
    }

    cell_.Resize(activeCount);
    for (Level& level : levels_) {
        level.first = cellStart_[level.bucketBase];
        level.last = cellStart_[level.bucketBase + level.bucketCount];
        if (level.wrapped)
            for (std::uint32_t i = level.first; i < level.last; ++i) cell_[i] = CellOf(level, {x_[i], y_[i]});
    }
    if (tallyFromEntries_) TallyLevels();
    FindListeners();
}

void BroadphaseGrid::FindListeners() {
    // Where quiet volumes are (a match's segments and pellets), the few listening ones are
    // picked out once: every pass over a level's pairs, its own and those with each other level,
    // starts from them alone.
    listenersKnown_ = std::any_of(levels_.begin(), levels_.end(), [](const Level& l) { return l.quietCount > 0; });
    if (!listenersKnown_) return;
    listeners_.Resize(entryCount_);
    listenerStart_.resize(levels_.size() + 1);
    std::uint32_t* const out = listeners_.data();
    std::uint32_t n = 0;
    if (!tooManyListeners_) {
        // In entry order, which is level by level.
        for (std::uint32_t slot : listeningSlots_) out[n++] = entryOfSlot_[slot];
        std::sort(out, out + n);
        for (std::size_t l = 0; l <= levels_.size(); ++l) {
            const std::uint32_t first = l < levels_.size() ? levels_[l].first : entryCount_;
            listenerStart_[l] = static_cast<std::uint32_t>(std::lower_bound(out, out + n, first) - out);
        }
        return;
    }
    const std::uint8_t* const meta = meta_.data();
    for (std::size_t l = 0; l < levels_.size(); ++l) {
        listenerStart_[l] = n;
        for (std::uint32_t i = levels_[l].first; i < levels_[l].last; ++i) {
            out[n] = i;
            n += (meta[i] & kQuietBit) == 0;
        }
    }
    listenerStart_[levels_.size()] = n;
}

void BroadphaseGrid::TallyLevels() {
    // Four entries at a time: a match's level of segments and pellets holds thousands.
    const auto* const layerBits = reinterpret_cast<const std::int32_t*>(layerBit_.data());
    const std::uint8_t* const meta = meta_.data();
    const float* const bound = bound_.data();
    for (Level& level : levels_) {
        const std::uint32_t first = level.first, last = level.last;
        I4 layers{}, quiet{}, seen{};
        F4 bounds{};
        std::uint32_t i = first;
        for (; i + kLanes <= last; i += kLanes) {
            const I4 m{meta[i], meta[i + 1], meta[i + 2], meta[i + 3]};
            layers |= Load4(layerBits + i);
            quiet += m >> 7;  // the quiet bit
            seen |= m;
            const F4 b = Load4(bound + i);
            bounds = bounds < b ? b : bounds;
        }
        std::int32_t layerSet = layers[0] | layers[1] | layers[2] | layers[3];
        std::int32_t quietCount = quiet[0] + quiet[1] + quiet[2] + quiet[3];
        std::int32_t metaSeen = seen[0] | seen[1] | seen[2] | seen[3];
        float maxHalf = std::max(std::max(bounds[0], bounds[1]), std::max(bounds[2], bounds[3]));
        for (; i < last; ++i) {
            layerSet |= layerBits[i];
            quietCount += meta[i] >> 7;
            metaSeen |= meta[i];
            maxHalf = std::max(maxHalf, bound[i]);
        }
        level.layers = static_cast<std::uint32_t>(layerSet);
        level.quietCount = static_cast<std::uint32_t>(quietCount);
        level.hasBoxes = (metaSeen & kBoxBit) != 0;
        if (level.hasBoxes) {  // a box's circle reaches past the half size it is binned by
            maxHalf = 0;
            for (std::uint32_t e = first; e < last; ++e)
                maxHalf = std::max(maxHalf, (meta[e] & kBoxBit) ? std::max(boxHalf_[e].x, boxHalf_[e].y) : bound[e]);
        }
        // Queries reach the largest now.
        if (first < last) level.maxHalf = std::max(level.maxHalf, std::max(maxHalf, kMinBinnedHalf));
    }
}

std::uint32_t BroadphaseGrid::LayOutLevels(const VolumeArrays& v) {
    const std::size_t slots = v.flags.size();
    // Size histogram with the bounds of each size, so levels and their grids are known before
    // binning. Volumes mostly come in runs of one size: the running bin stays in registers.
    bins_.assign(kBinCount, SizeBin{});
    {
        std::size_t runBin = kBinCount;
        std::uint32_t count = 0;
        float minHalf = 0, maxHalf = 0, minX = 0, minY = 0, maxX = 0, maxY = 0;
        auto flush = [&] {
            if (runBin == kBinCount) return;
            SizeBin& bin = bins_[runBin];
            if (bin.count == 0) {
                bin = {count, minHalf, maxHalf, {minX, minY}, {maxX, maxY}};
                return;
            }
            bin.count += count;
            bin.minHalf = std::min(bin.minHalf, minHalf);
            bin.maxHalf = std::max(bin.maxHalf, maxHalf);
            bin.minCenter = {std::min(bin.minCenter.x, minX), std::min(bin.minCenter.y, minY)};
            bin.maxCenter = {std::max(bin.maxCenter.x, maxX), std::max(bin.maxCenter.y, maxY)};
        };
        for (std::size_t s = 0; s < slots; ++s) {
            if (!(v.flags[s] & kSlotActive)) continue;
            const float half = BinnedHalf(v.half[s]);
            const Vec2 c = v.center[s];
            const std::size_t b = BinOf(half);
            if (b != runBin) {
                flush();
                runBin = b;
                count = 0;
                minHalf = maxHalf = half;
                minX = maxX = c.x;
                minY = maxY = c.y;
            }
            ++count;
            minHalf = std::min(minHalf, half);
            maxHalf = std::max(maxHalf, half);
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        flush();
    }

    // Group neighbouring sizes into levels, finest first.
    levels_.clear();
    levelOfBin_.assign(kBinCount, kUnbinned);
    float levelMinHalf = 0;
    for (std::size_t b = 0; b < kBinCount; ++b) {
        const SizeBin& bin = bins_[b];
        if (bin.count == 0) continue;
        if (levels_.empty() || bin.maxHalf > kLevelSizeRatio * levelMinHalf) {
            Level fresh;
            fresh.maxHalf = bin.maxHalf;
            fresh.minCenter = bin.minCenter;
            fresh.maxCenter = bin.maxCenter;
            fresh.last = bin.count;  // the count, until the entries are placed
            levels_.push_back(fresh);
            levelMinHalf = bin.minHalf;
        } else {
            Level& level = levels_.back();
            level.maxHalf = std::max(level.maxHalf, bin.maxHalf);
            level.minCenter = {std::min(level.minCenter.x, bin.minCenter.x), std::min(level.minCenter.y, bin.minCenter.y)};
            level.maxCenter = {std::max(level.maxCenter.x, bin.maxCenter.x), std::max(level.maxCenter.y, bin.maxCenter.y)};
            level.last += bin.count;
        }
        levelOfBin_[b] = static_cast<std::uint8_t>(levels_.size() - 1);
    }

    // Each level's grid: dense over its bounds while that takes at most 16 cells per volume (plus
    // room for a sparse arena's worth: a few hundred pellets or segments spread over the 186-unit
    // field), else wrapped onto a table of that size. Dense levels pair faster, and clearing even
    // the largest such table costs less than the wrapped lookups it spares.
    std::uint32_t buckets = 0;
    for (Level& level : levels_) {
        const std::int64_t count = level.last;
        level.cellSize = 2 * level.maxHalf * kCellHeadroom;
        level.invCellSize = 1.0f / level.cellSize;
        level.minCell = CellOf(level, level.minCenter);
        level.maxCell = CellOf(level, level.maxCenter);
        std::int64_t w = std::int64_t{level.maxCell.x} - level.minCell.x + 1;
        std::int64_t h = std::int64_t{level.maxCell.y} - level.minCell.y + 1;
        // A sparse level (a match's thousand segments and pellets over the whole field) gets
        // cells coarser than its sizes need: clearing and summing a table of mostly empty cells
        // would cost more than the few extra candidates per cell. Any cell at least twice the
        // largest half size keeps every overlapping pair in neighbouring cells.
        for (int coarser = 0; coarser < kMaxCoarsening && (w + 2) * (h + 1) > kSparseCellsPerVolume * count + 1024;
             ++coarser) {
            level.cellSize *= 2;
            level.invCellSize = 1.0f / level.cellSize;
            level.minCell = CellOf(level, level.minCenter);
            level.maxCell = CellOf(level, level.maxCenter);
            w = std::int64_t{level.maxCell.x} - level.minCell.x + 1;
            h = std::int64_t{level.maxCell.y} - level.minCell.y + 1;
        }
        const std::int64_t budget = 16 * count + 16384;
        level.wrapped = (w + 2) * (h + 1) > budget;
        if (!level.wrapped && (w + 2 + 2 * kReuseMargin) * (h + 1 + 2 * kReuseMargin) <= budget) {
            // Room to move: the next steps can reuse this level while its volumes stay near.
            level.minCell = {level.minCell.x - kReuseMargin, level.minCell.y - kReuseMargin};
            level.maxCell = {level.maxCell.x + kReuseMargin, level.maxCell.y + kReuseMargin};
            w += 2 * kReuseMargin;
            h += 2 * kReuseMargin;
        }
        // The centres' bounds as the cells' own, which hold every centre binned in them.
        level.minCenter = {static_cast<float>(level.minCell.x) * level.cellSize,
                           static_cast<float>(level.minCell.y) * level.cellSize};
        level.maxCenter = {static_cast<float>(level.maxCell.x + 1) * level.cellSize,
                           static_cast<float>(level.maxCell.y + 1) * level.cellSize};
        if (level.wrapped) {
            while (w * h > budget) (w >= h ? w : h) = ((w >= h ? w : h) + 1) / 2;
            level.stride = static_cast<std::int32_t>(w);
            level.column0 = 0;
            level.bucketCount = static_cast<std::uint32_t>(w * h);
        } else {
            level.stride = static_cast<std::int32_t>(w + 2);
            level.column0 = 1;
            level.bucketCount = static_cast<std::uint32_t>((w + 2) * (h + 1));
        }
        level.width = static_cast<std::int32_t>(w);
        level.height = static_cast<std::int32_t>(h);
        level.bucketBase = buckets;
        buckets += level.bucketCount;
    }

    return buckets;
}

template <bool kReuse>
bool BroadphaseGrid::BinIntoLevels(const VolumeArrays& v, std::uint32_t& activeCount) {
    // What the loop reads of each level, and its tallies, as local copies: nothing the counts it
    // stores could alias, so the compiler keeps them at hand.
    levelScratch_.resize(levels_.size());
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        const Level& level = levels_[i];
        levelScratch_[i] = {.inv = level.invCellSize,
                            .cellSize = level.cellSize,
                            .maxHalf = 0.0f,
                            .minX = level.minCell.x,
                            .minY = level.minCell.y,
                            .width = static_cast<std::uint32_t>(level.width),
                            .height = static_cast<std::uint32_t>(level.height),
                            .stride = static_cast<std::uint32_t>(level.stride),
                            .base = level.bucketBase + static_cast<std::uint32_t>(level.column0),
                            .quiet = 0,
                            .layers = 0,
                            .flagsSeen = 0,
                            .firstBin = static_cast<std::int32_t>(kBinCount),
                            .lastBin = -1};
    }
    for (std::size_t b = 0; b < kBinCount; ++b) {
        if (levelOfBin_[b] == kUnbinned) continue;
        LevelBinning& c = levelScratch_[levelOfBin_[b]];
        c.firstBin = std::min(c.firstBin, static_cast<std::int32_t>(b));
        c.lastBin = static_cast<std::int32_t>(b);
    }
    LevelBinning* const cells = levelScratch_.data();
    // A counting sort by bucket, slot order kept within a bucket.
    const std::size_t slots = v.flags.size();
    bucketOfSlot_.Resize(slots);
    rankOfSlot_.Resize(slots);
    levelOfSlot_.Resize(slots);
    tallyFromEntries_ = false;
    listeningSlots_.clear();
    listenerLimit_ = slots / kSlotsPerListenerListed;
    tooManyListeners_ = false;
    // Plain locals, not a structured binding: the lambda below uses them, and clang before 16
    // (the browser toolchain's) cannot capture a binding.
    const BinningArrays arrays = BinningArraysFor(v);
    const std::uint8_t* const flags = arrays.flags;
    const std::uint8_t* const layers = arrays.layers;
    const Vec2* const centers = arrays.centers;
    const Vec2* const halves = arrays.halves;
    std::uint32_t* const bucketOfSlot = arrays.bucketOfSlot;
    std::uint32_t* const rankOfSlot = arrays.rankOfSlot;
    std::uint8_t* const levelOfSlot = arrays.levelOfSlot;
    std::uint32_t* const counts = arrays.counts;
    const std::uint8_t* const levelOfBin = arrays.levelOfBin;
    std::uint32_t active = 0;
    // One slot; false when a reused layout does not suit it.
    auto binOne = [&](std::size_t s) {
        const std::uint8_t f = flags[s];
        if (!(f & kSlotActive)) {
            levelOfSlot[s] = kUnbinned;
            return true;
        }
        const float half = BinnedHalf(halves[s]);
        const std::uint8_t l = levelOfBin[BinOf(half)];
        if (kReuse && l == kUnbinned) return false;  // a size no level was laid out for
        LevelBinning& c = cells[l];
        std::uint32_t bucket;
        if constexpr (kReuse) {
            // Inside the level's cells (laid out with room around its volumes), and small enough
            // that overlapping volumes still meet in neighbouring cells. Unsigned, so a cell left
            // of or below the level wraps to a large value and fails too.
            const auto gx = static_cast<std::uint32_t>(CellIndex(centers[s].x, c.inv) - c.minX);
            const auto gy = static_cast<std::uint32_t>(CellIndex(centers[s].y, c.inv) - c.minY);
            if (!((gx < c.width) & (gy < c.height) & (2 * half <= c.cellSize))) return false;
            c.maxHalf = std::max(c.maxHalf, half);
            bucket = c.base + gy * c.stride + gx;
        } else {
            // Levels just laid out hold every volume, wrapped ones included.
            bucket = BucketOf(levels_[l], CellOf(levels_[l], centers[s]));
        }
        bucketOfSlot[s] = bucket;
        rankOfSlot[s] = counts[bucket]++;
        levelOfSlot[s] = l;
        ++active;
        c.quiet += (f & kSlotQuiet) != 0;
        c.layers |= 1u << layers[s];
        c.flagsSeen |= f;
        if (!(f & kSlotQuiet)) NoteListener(s);
        return true;
    };
    if constexpr (kReuse) {
        // Whole groups of slots on vector lanes, one group slot by slot wherever that stops.
#if SA_PHYSICS_WIDE_LANES
        const bool wide = WideLanes();
#endif
        for (std::size_t s = 0; s < slots;) {
#if SA_PHYSICS_WIDE_LANES
            s = wide ? BinGroupsWide(v, s, cells, active) : BinGroups<Lanes4>(v, s, cells, active);
            if (wide) s = BinMixedGroupsWide(v, s, active);
#else
            s = BinGroups<Lanes4>(v, s, cells, active);
#endif
            for (const std::size_t groupEnd = std::min(slots, s + kSlotsBinnedAlone); s < groupEnd; ++s)
                if (!binOne(s)) return false;
        }
    } else {
        for (std::size_t s = 0; s < slots; ++s) binOne(s);
    }
    if (kReuse && active == 0) return false;  // nothing left: lay out afresh
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        Level& level = levels_[i];
        level.quietCount = cells[i].quiet;
        level.layers = cells[i].layers;
        level.hasBoxes = (cells[i].flagsSeen & kSlotBox) != 0;
        level.maxHalf = std::max(level.maxHalf, cells[i].maxHalf);  // queries reach the largest now
    }
    activeCount = active;
    return true;
}

VolumeBounds BroadphaseGrid::Bounds(std::uint32_t i) const {
    const bool box = (meta_[i] & kBoxBit) != 0;
    return {{x_[i], y_[i]}, box ? boxHalf_[i] : Vec2{bound_[i], bound_[i]}, slot_[i],
            static_cast<std::uint8_t>(meta_[i] & kLayerBits), box};
}

VolumeBounds BroadphaseGrid::PreviousBounds(std::uint32_t i) const {
    const std::uint32_t e = lastEntryOfSlot_[slot_[i]];
    const bool box = (lastMeta_[e] & kBoxBit) != 0;
    return {{lastX_[e], lastY_[e]}, box ? lastBoxHalf_[e] : Vec2{lastBound_[e], lastBound_[e]}, slot_[i],
            static_cast<std::uint8_t>(lastMeta_[e] & kLayerBits), box};
}

bool BroadphaseGrid::WereInContact(std::uint32_t i, std::uint32_t j, const std::uint32_t* previousMasks) const {
    if (std::isnan(previousX_[i]) || std::isnan(previousX_[j])) return false;
    const VolumeBounds a = PreviousBounds(i), b = PreviousBounds(j);
    return LayersCollide(previousMasks, a.layer, b.layer) && Overlaps(a, b);
}

void BroadphaseGrid::FindNewPairs(const std::uint32_t* masks, const std::uint32_t* previousMasks, bool layersChanged,
                                  ScratchArray<std::uint64_t>& newKeys) const {
    const PairSearch search{masks, previousMasks, &newKeys, layersChanged};
    for (std::size_t l = 0; l < levels_.size(); ++l) {
        const Level& level = levels_[l];
        if (level.wrapped) {
            ForEachListener(l, [&](std::uint32_t i) { EmitWrapped(level, i, search); });
        } else {
            // Mostly a level holds one layer, or layers that all collide: then no pair needs the test.
            bool layerTest = false;
            for (std::uint32_t bits = level.layers; bits; bits &= bits - 1)
                layerTest |= (masks[__builtin_ctz(bits)] & level.layers) != level.layers;
            const bool exact = level.hasBoxes || layersChanged;
            const int variant = (layerTest ? 1 : 0) | (exact ? 2 : 0) | (level.quietCount > 0 ? 4 : 0);
#if SA_PHYSICS_WIDE_LANES
            if (WideLanes()) EmitDenseLevelWide(variant, l, search);
            else EmitDenseLevelVariant<Lanes4>(variant, l, search);
#else
            EmitDenseLevelVariant<Lanes4>(variant, l, search);
#endif
        }
        // Pairs with each finer level: this level's listening volumes look for every volume
        // there, and that level's listening volumes look here for the quiet ones.
        for (std::size_t finer = 0; finer < l; ++finer) {
            const Level& fine = levels_[finer];
            ForEachListener(l, [&](std::uint32_t i) { EmitAgainstLevel(fine, i, false, search); });
            if (level.quietCount > 0)
                ForEachListener(finer, [&](std::uint32_t j) { EmitAgainstLevel(level, j, true, search); });
        }
    }
}

void BroadphaseGrid::EmitIfNew(std::uint32_t i, std::uint32_t j, const PairSearch& search) const {
    if (!(search.masks[meta_[i] & kLayerBits] & layerBit_[j])) return;
    if (!Overlaps(Bounds(i), Bounds(j)) || WereInContact(i, j, search.previousMasks)) return;
    search.newKeys->Push(PairKey(slot_[i], slot_[j]));
}

void BroadphaseGrid::EmitWrapped(const Level& level, std::uint32_t i, const PairSearch& search) const {
    // Cells that share a bucket are told apart by their true coordinates. A listening pair is
    // taken from its earlier entry, a quiet partner from the listening side.
    const CellCoord c = cell_[i];
    const bool anyQuiet = level.quietCount > 0;
    for (std::int32_t dy = -1; dy <= 1; ++dy)
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            const CellCoord n{c.x + dx, c.y + dy};
            if (n.x < level.minCell.x || n.x > level.maxCell.x || n.y < level.minCell.y || n.y > level.maxCell.y)
                continue;
            const std::uint32_t b = BucketOf(level, n);
            for (std::uint32_t j = anyQuiet ? cellStart_[b] : std::max(cellStart_[b], i + 1); j < cellStart_[b + 1]; ++j)
                if (cell_[j].x == n.x && cell_[j].y == n.y && (j > i || (meta_[j] & kQuietBit)))
                    EmitIfNew(i, j, search);
        }
}

void BroadphaseGrid::EmitAgainstLevel(const Level& other, std::uint32_t i, bool quietOnly, const PairSearch& search) const {
    const VolumeBounds a = Bounds(i);
    if (!other.wrapped && !other.hasBoxes && !a.isBox && !search.layersChanged) {
#if SA_PHYSICS_WIDE_LANES
        if (WideLanes()) return EmitAgainstDenseLevelWide(other, i, quietOnly, search);
#endif
        return EmitAgainstDenseLevel<Lanes4>(other, i, quietOnly, search);
    }
    ForEachNear(other, a.center - a.half, a.center + a.half, other.maxHalf, [&](std::uint32_t j) {
        if (!quietOnly || (meta_[j] & kQuietBit)) EmitIfNew(i, j, search);
    });
}

struct BroadphaseGrid::RayLanes {
    F4 ox, oy, ux, uy;
    I4 layers;
};

void BroadphaseGrid::RaycastSpheres(const Level& level, Vec2 o, Vec2 u, float maxT, std::uint32_t layerMask,
                                    float& bestT, std::uint32_t& bestSlot) const {
    const RayLanes ray{Splat(o.x), Splat(o.y), Splat(u.x), Splat(u.y), Splat(static_cast<std::int32_t>(layerMask))};
    const bool oneByOne = OneByOneQueries();
    WalkRaySlabs(level, o, u, maxT, level.maxHalf, bestT, [&](CellCoord lo, CellCoord hi) {
        // Most rows a ray crosses hold no entry.
        ForEachRun(level, lo, hi, [&](std::uint32_t begin, std::uint32_t end) {
            if (begin == end) return;
            if (oneByOne) RaycastRunOneByOne(begin, end, ray, bestT, bestSlot);
            else RaycastRun(begin, end, ray, bestT, bestSlot);
        });
    });
}

void BroadphaseGrid::OverlapSpheres(const Level& level, Vec2 c, float r, std::uint32_t layerMask,
                                    std::vector<std::uint32_t>& slots) const {
    const float reach = r + level.maxHalf;
    if (OneByOneQueries()) {
        // Entry by entry: four lanes worked one float at a time would test past a run's end too.
        ForEachRun(level, CellOf(level, {c.x - reach, c.y - reach}), CellOf(level, {c.x + reach, c.y + reach}),
                   [&](std::uint32_t begin, std::uint32_t end) {
                       for (std::uint32_t j = begin; j < end; ++j) {
                           const float dx = c.x - x_[j], dy = c.y - y_[j], rr = r + bound_[j];
                           if (dx * dx + dy * dy < rr * rr && (layerBit_[j] & layerMask) != 0) slots.push_back(slot_[j]);
                       }
                   });
        return;
    }
    const F4 cx = Splat(c.x), cy = Splat(c.y), cr = Splat(r);
    const I4 layers = Splat(static_cast<std::int32_t>(layerMask));
    const auto* layerBits = reinterpret_cast<const std::int32_t*>(layerBit_.data());
    ForEachRun(level, CellOf(level, {c.x - reach, c.y - reach}), CellOf(level, {c.x + reach, c.y + reach}),
               [&](std::uint32_t begin, std::uint32_t end) {
                   const I4 last = Splat(static_cast<std::int32_t>(end));
                   for (std::uint32_t j = begin; j < end; j += kLanes) {
                       const I4 lane = I4{0, 1, 2, 3} + static_cast<std::int32_t>(j);
                       const F4 dx = cx - Load4(x_.data() + j), dy = cy - Load4(y_.data() + j);
                       const F4 rr = cr + Load4(bound_.data() + j);
                       const I4 hit = (dx * dx + dy * dy < rr * rr) & ((Load4(layerBits + j) & layers) != 0) & (lane < last);
                       for (std::uint32_t bits = LaneBits(hit); bits; bits &= bits - 1)
                           slots.push_back(slot_[j + static_cast<std::uint32_t>(__builtin_ctz(bits))]);
                   }
               });
}

void BroadphaseGrid::RaycastRun(std::uint32_t begin, std::uint32_t end, const RayLanes& ray, float& bestT,
                                std::uint32_t& bestSlot) const {
    // RayHitsVolume for spheres, four entries at a time and in the same float operations, so both
    // find the same distances; the few hits then go through the same nearest-then-lowest rule.
    const F4 ox = ray.ox, oy = ray.oy, ux = ray.ux, uy = ray.uy, zero = Splat(0.0f);
    const I4 layers = ray.layers;
    const I4 last = Splat(static_cast<std::int32_t>(end));
    const auto* layerBits = reinterpret_cast<const std::int32_t*>(layerBit_.data());
    I4 lane = I4{0, 1, 2, 3} + static_cast<std::int32_t>(begin);
    for (std::uint32_t j = begin; j < end; j += kLanes, lane += static_cast<std::int32_t>(kLanes)) {
        const F4 mx = ox - Load4(x_.data() + j), my = oy - Load4(y_.data() + j), r = Load4(bound_.data() + j);
        const F4 c = (mx * mx + my * my) - r * r;
        const F4 b = mx * ux + my * uy;
        const F4 disc = b * b - c;
        const I4 inside = c < zero;
        const F4 entry = -b - Sqrt4(reinterpret_cast<F4>(reinterpret_cast<I4>(disc) & (disc > zero)));
        const F4 t = reinterpret_cast<F4>(reinterpret_cast<I4>(entry < zero ? zero : entry) & ~inside);
        const I4 hit = (inside | ((b < zero) & (disc > zero) & (t <= Splat(bestT)))) &
                       ((Load4(layerBits + j) & layers) != 0) & (lane < last);
        for (std::uint32_t bits = LaneBits(hit); bits; bits &= bits - 1) {
            const std::uint32_t k = static_cast<std::uint32_t>(__builtin_ctz(bits));
            const std::uint32_t slot = slot_[j + k];
            if (t[k] < bestT || (t[k] == bestT && slot < bestSlot)) {
                bestT = t[k];
                bestSlot = slot;
            }
        }
    }
}

void BroadphaseGrid::RaycastRunOneByOne(std::uint32_t begin, std::uint32_t end, const RayLanes& ray, float& bestT,
                                        std::uint32_t& bestSlot) const {
    // Entry by entry where four lanes would be worked one float at a time: the same operations.
    const float ox = ray.ox[0], oy = ray.oy[0], ux = ray.ux[0], uy = ray.uy[0];
    const auto layers = static_cast<std::uint32_t>(ray.layers[0]);
    for (std::uint32_t j = begin; j < end; ++j) {
        const float mx = ox - x_[j], my = oy - y_[j], r = bound_[j];
        const float c = (mx * mx + my * my) - r * r;
        const float b = mx * ux + my * uy;
        const float disc = b * b - c;
        const bool inside = c < 0;
        const float entry = -b - std::sqrt(disc > 0 ? disc : 0.0f);
        const float t = inside ? 0.0f : (entry < 0 ? 0.0f : entry);
        if (!(inside || (b < 0 && disc > 0 && t <= bestT)) || (layerBit_[j] & layers) == 0) continue;
        const std::uint32_t slot = slot_[j];
        if (t < bestT || (t == bestT && slot < bestSlot)) {
            bestT = t;
            bestSlot = slot;
        }
    }
}

}  // namespace engine::physics::detail
