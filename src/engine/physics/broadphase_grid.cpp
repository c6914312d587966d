#include "engine/physics/broadphase_grid.hpp"

#include <bit>

#include "engine/physics/simd4.hpp"

namespace engine::physics::detail {
namespace {

// Half sizes below this are binned as this, so zero-sized volumes still get a finite cell.
constexpr float kMinHalf = 1.0f / (1 << 20);
// Similar sizes share a level while its largest half size stays within this factor of its smallest.
constexpr float kLevelSizeRatio = 2.0f;
constexpr std::size_t kBinCount = 256;  // one per float exponent

inline float BinnedHalf(Vec2 half) { return std::max(std::max(half.x, half.y), kMinHalf); }
inline std::size_t BinOf(float half) { return std::bit_cast<std::uint32_t>(half) >> 23; }
constexpr std::uint32_t kLanes = 4;
constexpr std::uint64_t kCellRoomLimit = 1 << 16;

}  // namespace

void BroadphaseGrid::Build(const VolumeArrays& v) {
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
    levelOfBin_.assign(kBinCount, 0);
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
        level.cellSize = 2 * level.maxHalf;
        level.invCellSize = 1.0f / level.cellSize;
        level.minCell = CellOf(level, level.minCenter);
        level.maxCell = CellOf(level, level.maxCenter);
        std::int64_t w = std::int64_t{level.maxCell.x} - level.minCell.x + 1;
        std::int64_t h = std::int64_t{level.maxCell.y} - level.minCell.y + 1;
        const std::int64_t budget = 16 * count + 16384;
        level.wrapped = (w + 2) * (h + 1) > budget;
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
        level.hasBoxes = false;
        level.layers = 0;
        level.bucketBase = buckets;
        buckets += level.bucketCount;
    }

    // Counting sort of the active volumes by bucket; slot order is kept within a bucket. Counts
    // sit two places along, so that after the running sum cellStart_[b + 1] is where bucket b
    // starts; placing an entry moves that on, which leaves cellStart_[b] as bucket b's start.
    cellStart_.assign(std::size_t{buckets} + 2, 0);
    bucketOfSlot_.Resize(slots);
    levelOfSlot_.Resize(slots);
    const bool oneLevel = levels_.size() == 1;
    std::uint32_t activeCount = 0;
    for (std::size_t s = 0; s < slots; ++s) {
        if (!(v.flags[s] & kSlotActive)) {
            levelOfSlot_[s] = kUnbinned;
            continue;
        }
        const std::uint8_t l = oneLevel ? 0 : levelOfBin_[BinOf(BinnedHalf(v.half[s]))];
        Level& level = levels_[l];
        level.hasBoxes |= (v.flags[s] & kSlotBox) != 0;
        level.layers |= 1u << v.layer[s];
        const std::uint32_t bucket = BucketOf(level, CellOf(level, v.center[s]));
        bucketOfSlot_[s] = bucket;
        levelOfSlot_[s] = l;
        ++cellStart_[bucket + 2];
        ++activeCount;
    }
    std::uint32_t running = 0;
    for (std::uint32_t& start : cellStart_) start = running += start;

    entryCount_ = activeCount;
    const std::size_t padded = std::size_t{activeCount} + kLanes;
    for (auto* a : {&x_, &y_, &bound_}) a->Resize(padded);
    for (auto* a : {&slot_, &layerBit_}) a->Resize(padded);
    meta_.Resize(activeCount);
    boxHalf_.Resize(activeCount);
    entryOfSlot_.Resize(slots);
    for (std::size_t s = 0; s < slots; ++s) {
        if (levelOfSlot_[s] == kUnbinned) continue;
        const std::uint32_t i = cellStart_[bucketOfSlot_[s] + 1]++;
        const Vec2 c = v.center[s], h = v.half[s];
        const bool box = (v.flags[s] & kSlotBox) != 0;
        x_[i] = c.x;
        y_[i] = c.y;
        // A box's circle is a hair over its corner distance, so rounding never makes it miss.
        bound_[i] = box ? std::sqrt(h.x * h.x + h.y * h.y) * (1 + 1e-5f) : h.x;
        slot_[i] = static_cast<std::uint32_t>(s);
        layerBit_[i] = 1u << v.layer[s];
        meta_[i] = static_cast<std::uint8_t>(v.layer[s] | (box ? kBoxBit : 0));
        if (box) boxHalf_[i] = h;
        entryOfSlot_[s] = i;
    }
    for (std::size_t i = activeCount; i < padded; ++i) {
        x_[i] = y_[i] = bound_[i] = 0;
        slot_[i] = layerBit_[i] = 0;
    }

    cell_.Resize(activeCount);
    for (Level& level : levels_) {
        level.first = cellStart_[level.bucketBase];
        level.last = cellStart_[level.bucketBase + level.bucketCount];
        if (level.wrapped)
            for (std::uint32_t i = level.first; i < level.last; ++i) cell_[i] = CellOf(level, {x_[i], y_[i]});
    }
}

VolumeBounds BroadphaseGrid::Bounds(std::uint32_t i) const {
    const bool box = (meta_[i] & kBoxBit) != 0;
    return {{x_[i], y_[i]}, box ? boxHalf_[i] : Vec2{bound_[i], bound_[i]}, slot_[i],
            static_cast<std::uint8_t>(meta_[i] & ~kBoxBit), box};
}

void BroadphaseGrid::FindPairs(const std::uint32_t* masks, PartnerLists& out) const {
    const std::size_t slots = levelOfSlot_.size();
    out.entryOfSlot.Resize(slots);
    for (std::size_t s = 0; s < slots; ++s)
        out.entryOfSlot[s] = levelOfSlot_[s] == kUnbinned ? PartnerLists::kNone : entryOfSlot_[s];
    const std::uint32_t count = entryCount_;
    out.slotOfEntry.Resize(count);
    std::copy(slot_.data(), slot_.data() + count, out.slotOfEntry.data());
    out.start.Resize(std::size_t{count} + 1);
    out.partners.clear();
    // Entries in order, each one's partners one run: its own level's, then the finer levels'.
    for (std::size_t l = 0; l < levels_.size(); ++l) {
        const Level& level = levels_[l];
        if (level.wrapped) {
            for (std::uint32_t i = level.first; i < level.last; ++i) {
                out.start[i] = static_cast<std::uint32_t>(out.partners.size());
                EmitWrapped(level, i, masks, out);
                for (std::size_t finer = 0; finer < l; ++finer) EmitAgainstFiner(levels_[finer], i, masks, out);
            }
            continue;
        }
        // Mostly a level holds one layer, or layers that all collide: then no pair needs the test.
        bool layerTest = false;
        for (std::uint32_t bits = level.layers; bits; bits &= bits - 1)
            layerTest |= (masks[__builtin_ctz(bits)] & level.layers) != level.layers;
        if (level.hasBoxes) {
            if (layerTest) EmitDenseLevel<true, true>(l, masks, out);
            else EmitDenseLevel<true, false>(l, masks, out);
        } else {
            if (layerTest) EmitDenseLevel<false, true>(l, masks, out);
            else EmitDenseLevel<false, false>(l, masks, out);
        }
    }
    out.start[count] = static_cast<std::uint32_t>(out.partners.size());
    out.PadForWideReads();
}

template <bool kBoxes, bool kLayerTest>
void BroadphaseGrid::EmitDenseLevel(std::size_t levelIndex, const std::uint32_t* masks, PartnerLists& out) const {
    // A volume meets the entries after it in its cell and those of the four cells after its own
    // (east, and the three in the next row), so every pair of neighbouring cells is met once. Its
    // cell's later entries and the east cell are one run of entries, the next-row cells another;
    // the empty border cells of a dense level spare any edge tests.
    const Level& level = levels_[levelIndex];
    const std::uint32_t stride = static_cast<std::uint32_t>(level.stride);
    const std::uint32_t* cs = cellStart_.data();
    const std::uint32_t firstBucket = level.bucketBase + 1;
    const std::uint32_t lastBucket = level.bucketBase + static_cast<std::uint32_t>(level.height) * stride;
    const bool crossLevel = levelIndex > 0;
    for (std::uint32_t b = firstBucket; b < lastBucket; ++b) {
        const std::uint32_t begin = cs[b], end = cs[b + 1];
        if (begin == end) continue;
        const std::uint32_t eastEnd = cs[b + 2], belowBegin = cs[b + stride - 1], belowEnd = cs[b + stride + 2];
        // Room for every candidate (plus the lanes written past the last hit), so the runs can
        // write through a bare pointer: once per cell, or per entry when finer levels append too
        // or the cell is crowded (room for all its entries would grow with their square).
        const std::uint32_t room = eastEnd - begin + belowEnd - belowBegin + 2 * kLanes;
        const bool perEntry = crossLevel || std::uint64_t{end - begin} * room > kCellRoomLimit;
        if (!perEntry) out.partners.Reserve((end - begin) * room);
        for (std::uint32_t i = begin; i < end; ++i) {
            if (perEntry) out.partners.Reserve(room);
            std::uint32_t* w = out.partners.end();
            std::uint32_t* const from = w;
            out.start[i] = static_cast<std::uint32_t>(out.partners.size());
            const std::uint32_t mask = masks[meta_[i] & ~kBoxBit];
            w = EmitRun<kBoxes, kLayerTest>(i, i + 1, eastEnd, mask, w);
            w = EmitRun<kBoxes, kLayerTest>(i, belowBegin, belowEnd, mask, w);
            out.partners.Grow(static_cast<std::size_t>(w - from));
            if (crossLevel)
                for (std::size_t finer = 0; finer < levelIndex; ++finer) EmitAgainstFiner(levels_[finer], i, masks, out);
        }
    }
}

template <bool kBoxes, bool kLayerTest>
std::uint32_t* BroadphaseGrid::EmitRun(std::uint32_t i, std::uint32_t begin, std::uint32_t end, std::uint32_t mask,
                                       std::uint32_t* w) const {
    // Four candidates at a time; the hits' slots are written by a table of lane orders, so no
    // branch depends on the outcome of a test. Writes past the hits are overwritten later.
    const F4 ax = Splat(x_[i]), ay = Splat(y_[i]), ar = Splat(bound_[i]);
    const I4 layers = Splat(static_cast<std::int32_t>(mask));
    const I4 last = Splat(static_cast<std::int32_t>(end));
    const auto* layerBits = reinterpret_cast<const std::int32_t*>(layerBit_.data());
    I4 lane = I4{0, 1, 2, 3} + static_cast<std::int32_t>(begin);
    for (std::uint32_t j = begin; j < end; j += kLanes, lane += static_cast<std::int32_t>(kLanes)) {
        const F4 dx = ax - Load4(x_.data() + j), dy = ay - Load4(y_.data() + j), rr = ar + Load4(bound_.data() + j);
        I4 hit = (dx * dx + dy * dy < rr * rr) & (lane < last);
        if constexpr (kLayerTest) hit &= (Load4(layerBits + j) & layers) != 0;
        std::uint32_t bits = LaneBits(hit);
        if constexpr (kBoxes) {
            // Bounding circles overlap and a box is involved: the rare case for the exact test.
            for (std::uint32_t k = 0; k < kLanes; ++k)
                if ((bits >> k & 1u) && ((meta_[i] | meta_[j + k]) & kBoxBit) && !Overlaps(Bounds(i), Bounds(j + k)))
                    bits &= ~(1u << k);
        }
        const std::uint8_t* order = kLaneCompaction.order[bits];
        const std::uint32_t* slots = slot_.data() + j;
        w[0] = slots[order[0]];
        w[1] = slots[order[1]];
        w[2] = slots[order[2]];
        w[3] = slots[order[3]];
        w += kLaneCompaction.count[bits];
    }
    return w;
}

void BroadphaseGrid::EmitIfOverlapping(std::uint32_t i, std::uint32_t j, const std::uint32_t* masks,
                                       PartnerLists& out) const {
    if (!(masks[meta_[i] & ~kBoxBit] & layerBit_[j])) return;
    if (Overlaps(Bounds(i), Bounds(j))) out.partners.Push(slot_[j]);
}

void BroadphaseGrid::EmitWrapped(const Level& level, std::uint32_t i, const std::uint32_t* masks,
                                 PartnerLists& out) const {
    // Cells that share a bucket are told apart by their true coordinates; each pair is taken from
    // its earlier entry.
    const CellCoord c = cell_[i];
    for (std::int32_t dy = -1; dy <= 1; ++dy)
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            const CellCoord n{c.x + dx, c.y + dy};
            if (n.x < level.minCell.x || n.x > level.maxCell.x || n.y < level.minCell.y || n.y > level.maxCell.y)
                continue;
            const std::uint32_t b = BucketOf(level, n);
            for (std::uint32_t j = std::max(cellStart_[b], i + 1); j < cellStart_[b + 1]; ++j)
                if (cell_[j].x == n.x && cell_[j].y == n.y) EmitIfOverlapping(i, j, masks, out);
        }
}

void BroadphaseGrid::EmitAgainstFiner(const Level& fine, std::uint32_t i, const std::uint32_t* masks,
                                      PartnerLists& out) const {
    const VolumeBounds a = Bounds(i);
    ForEachNear(fine, a.center - a.half, a.center + a.half, fine.maxHalf,
                [&](std::uint32_t j) { EmitIfOverlapping(i, j, masks, out); });
}

void BroadphaseGrid::RaycastSpheres(const Level& level, Vec2 o, Vec2 u, float maxT, std::uint32_t layerMask,
                                    float& bestT, std::uint32_t& bestSlot) const {
    WalkRaySlabs(level, o, u, maxT, level.maxHalf, bestT, [&](CellCoord lo, CellCoord hi) {
        ForEachRun(level, lo, hi, [&](std::uint32_t begin, std::uint32_t end) {
            RaycastRun(begin, end, o, u, layerMask, bestT, bestSlot);
        });
    });
}

void BroadphaseGrid::RaycastRun(std::uint32_t begin, std::uint32_t end, Vec2 o, Vec2 u, std::uint32_t layerMask,
                                float& bestT, std::uint32_t& bestSlot) const {
    // RayHitsVolume for spheres, four entries at a time and in the same float operations, so both
    // find the same distances; the few hits then go through the same nearest-then-lowest rule.
    const F4 ox = Splat(o.x), oy = Splat(o.y), ux = Splat(u.x), uy = Splat(u.y), zero = Splat(0.0f);
    const I4 layers = Splat(static_cast<std::int32_t>(layerMask));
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

}  // namespace engine::physics::detail
