#include "engine/physics/broadphase_grid.hpp"

#include <bit>

namespace engine::physics::detail {
namespace {

// Half sizes below this are binned as this, so zero-sized volumes still get a finite cell.
constexpr float kMinHalf = 1.0f / (1 << 20);
// Similar sizes share a level while its largest half size stays within this factor of its smallest.
constexpr float kLevelSizeRatio = 2.0f;
constexpr std::size_t kBinCount = 256;  // one per float exponent

inline float BinnedHalf(const VolumeBounds& v) { return std::max(std::max(v.half.x, v.half.y), kMinHalf); }
inline std::size_t BinOf(float half) { return std::bit_cast<std::uint32_t>(half) >> 23; }

}  // namespace

void BroadphaseGrid::Build(std::span<const VolumeBounds> volumes, std::span<const std::uint8_t> active) {
    // Size histogram with the bounds of each size, so levels and their grids are known before
    // binning. Volumes mostly come in runs of one size: the running bin stays in registers.
    bins_.assign(kBinCount, SizeBin{});
    std::uint32_t activeCount = 0;
    {
        std::size_t runBin = kBinCount;
        SizeBin run;
        auto flush = [&] {
            if (runBin == kBinCount) return;
            SizeBin& bin = bins_[runBin];
            if (bin.count == 0) {
                bin = run;
                return;
            }
            bin.count += run.count;
            bin.minHalf = std::min(bin.minHalf, run.minHalf);
            bin.maxHalf = std::max(bin.maxHalf, run.maxHalf);
            bin.minCenter = {std::min(bin.minCenter.x, run.minCenter.x), std::min(bin.minCenter.y, run.minCenter.y)};
            bin.maxCenter = {std::max(bin.maxCenter.x, run.maxCenter.x), std::max(bin.maxCenter.y, run.maxCenter.y)};
        };
        for (std::size_t s = 0; s < volumes.size(); ++s) {
            if (!active[s]) continue;
            const VolumeBounds& v = volumes[s];
            const float half = BinnedHalf(v);
            const std::size_t b = BinOf(half);
            if (b != runBin) {
                flush();
                runBin = b;
                run = {0, half, half, v.center, v.center};
            }
            ++run.count;
            run.minHalf = std::min(run.minHalf, half);
            run.maxHalf = std::max(run.maxHalf, half);
            run.minCenter = {std::min(run.minCenter.x, v.center.x), std::min(run.minCenter.y, v.center.y)};
            run.maxCenter = {std::max(run.maxCenter.x, v.center.x), std::max(run.maxCenter.y, v.center.y)};
        }
        flush();
        for (const SizeBin& bin : bins_) activeCount += bin.count;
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

    // Each level's grid: dense over its bounds while that takes a few cells per volume, else wrapped
    // onto a table of that size.
    std::uint32_t buckets = 0;
    for (Level& level : levels_) {
        const std::int64_t count = level.last;
        level.cellSize = 2 * level.maxHalf;
        level.invCellSize = 1.0f / level.cellSize;
        level.minCell = CellOf(level, level.minCenter);
        level.maxCell = CellOf(level, level.maxCenter);
        std::int64_t w = std::int64_t{level.maxCell.x} - level.minCell.x + 1;
        std::int64_t h = std::int64_t{level.maxCell.y} - level.minCell.y + 1;
        const std::int64_t budget = 4 * count + 256;
        level.wrapped = w * h > budget;
        while (w * h > budget) (w >= h ? w : h) = ((w >= h ? w : h) + 1) / 2;
        level.width = static_cast<std::int32_t>(w);
        level.height = static_cast<std::int32_t>(h);
        level.bucketBase = buckets;
        buckets += static_cast<std::uint32_t>(w * h);
    }

    // Counting sort of the active volumes by bucket; slot order is kept within a bucket.
    // Counts are kept two places along, so that after the running sum cellStart_[b + 1] is where
    // bucket b starts; placing each entry moves that on to where bucket b + 1 starts, which leaves
    // cellStart_[b] as bucket b's start with no pass to shift them back.
    cellStart_.assign(std::size_t{buckets} + 2, 0);
    bucketOfSlot_.Resize(volumes.size());
    for (std::size_t s = 0; s < volumes.size(); ++s) {
        if (!active[s]) continue;
        const VolumeBounds& v = volumes[s];
        const Level& level = levels_[levelOfBin_[BinOf(BinnedHalf(v))]];
        const std::uint32_t bucket = BucketOf(level, CellOf(level, v.center));
        bucketOfSlot_[s] = bucket;
        ++cellStart_[bucket + 2];
    }
    std::uint32_t running = 0;
    for (std::uint32_t& start : cellStart_) start = running += start;
    entries_.Resize(activeCount);
    meta_.Resize(activeCount);
    boxHalf_.Resize(activeCount);
    for (std::size_t s = 0; s < volumes.size(); ++s) {
        if (!active[s]) continue;
        const VolumeBounds& v = volumes[s];
        const std::uint32_t i = cellStart_[bucketOfSlot_[s] + 1]++;
        // A box's circle is a hair over its corner distance, so rounding never makes it miss.
        const float bound = v.isBox ? std::sqrt(v.half.x * v.half.x + v.half.y * v.half.y) * (1 + 1e-5f) : v.half.x;
        entries_[i] = {v.center.x, v.center.y, bound, v.slot};
        meta_[i] = static_cast<std::uint8_t>(v.layer | (v.isBox ? kBoxBit : 0));
        if (v.isBox) boxHalf_[i] = v.half;
    }

    cell_.Resize(activeCount);
    for (Level& level : levels_) {
        level.first = cellStart_[level.bucketBase];
        level.last = cellStart_[level.bucketBase + static_cast<std::uint32_t>(level.width * level.height)];
        if (level.wrapped)
            for (std::uint32_t i = level.first; i < level.last; ++i) cell_[i] = CellOf(level, {entries_[i].x, entries_[i].y});
    }
}

void BroadphaseGrid::TestAndEmit(std::uint32_t i, std::uint32_t j, const std::uint32_t* masks, PairKeyList& keys) const {
    if (!LayersCollide(masks, LayerOf(i), LayerOf(j))) return;
    if (Overlaps(Entry(i), Entry(j))) keys.Push(PairKey(entries_[i].slot, entries_[j].slot));
}

void BroadphaseGrid::PairsAgainstRun(std::uint32_t i, std::uint32_t begin, std::uint32_t end,
                                     const std::uint32_t* masks, PairKeyList& keys) const {
    // Every candidate writes its key; only hits advance the end. Without a branch on the outcome
    // of each test, the loop runs at the speed of the arithmetic instead of mispredictions.
    keys.Reserve(end - begin);
    std::uint64_t* out = keys.end();
    std::uint64_t* const start = out;
    const GridEntry a = entries_[i];
    const std::uint32_t mask = masks[LayerOf(i)];
    const bool boxA = (meta_[i] & kBoxBit) != 0;
    for (std::uint32_t j = begin; j < end; ++j) {
        const GridEntry& b = entries_[j];
        const std::uint8_t meta = meta_[j];
        const float dx = a.x - b.x, dy = a.y - b.y, rr = a.bound + b.bound;
        bool hit = (dx * dx + dy * dy < rr * rr) & ((mask >> (meta & 0x1F)) & 1u);
        // Bounding circles overlap and a box is involved: the rare case for the exact test.
        if (hit & (boxA | ((meta & kBoxBit) != 0))) [[unlikely]]
            hit = Overlaps(Entry(i), Entry(j));
        *out = PairKey(a.slot, b.slot);
        out += hit;
    }
    keys.Grow(static_cast<std::size_t>(out - start));
}

void BroadphaseGrid::FindPairs(const std::uint32_t* masks, PairKeyList& keys) const {
    for (std::size_t l = 0; l < levels_.size(); ++l) {
        if (levels_[l].wrapped) SelfPairsWrapped(levels_[l], masks, keys);
        else SelfPairsDense(levels_[l], masks, keys);
        for (std::size_t finer = 0; finer < l; ++finer) CrossLevelPairs(levels_[l], levels_[finer], masks, keys);
    }
}

void BroadphaseGrid::SelfPairsDense(const Level& level, const std::uint32_t* masks, PairKeyList& keys) const {
    // Each cell meets itself and the four neighbours after it (east, and the three in the next row),
    // so every pair of neighbouring cells is visited once. Its later entries and the east cell are
    // one run of entries, the three next-row cells another.
    const std::uint32_t w = static_cast<std::uint32_t>(level.width), h = static_cast<std::uint32_t>(level.height);
    for (std::uint32_t gy = 0; gy < h; ++gy) {
        const std::uint32_t* row = cellStart_.data() + level.bucketBase + gy * w;
        const std::uint32_t* next = gy + 1 < h ? row + w : nullptr;
        for (std::uint32_t gx = 0; gx < w; ++gx) {
            const std::uint32_t begin = row[gx], end = row[gx + 1];
            if (begin == end) continue;
            const std::uint32_t eastEnd = gx + 1 < w ? row[gx + 2] : end;
            std::uint32_t belowBegin = 0, belowEnd = 0;
            if (next) {
                belowBegin = next[gx > 0 ? gx - 1 : 0];
                belowEnd = next[gx + 1 < w ? gx + 2 : w];
            }
            for (std::uint32_t i = begin; i < end; ++i) {
                PairsAgainstRun(i, i + 1, eastEnd, masks, keys);
                PairsAgainstRun(i, belowBegin, belowEnd, masks, keys);
            }
        }
    }
}

void BroadphaseGrid::SelfPairsWrapped(const Level& level, const std::uint32_t* masks, PairKeyList& keys) const {
    // Cells that share a bucket are told apart by their true coordinates; each pair is taken from
    // its earlier entry.
    for (std::uint32_t i = level.first; i < level.last; ++i) {
        const CellCoord c = cell_[i];
        for (std::int32_t dy = -1; dy <= 1; ++dy)
            for (std::int32_t dx = -1; dx <= 1; ++dx) {
                const CellCoord n{c.x + dx, c.y + dy};
                if (n.x < level.minCell.x || n.x > level.maxCell.x || n.y < level.minCell.y || n.y > level.maxCell.y)
                    continue;
                const std::uint32_t b = BucketOf(level, n);
                for (std::uint32_t j = std::max(cellStart_[b], i + 1); j < cellStart_[b + 1]; ++j)
                    if (cell_[j].x == n.x && cell_[j].y == n.y) TestAndEmit(i, j, masks, keys);
            }
    }
}

void BroadphaseGrid::CrossLevelPairs(const Level& coarse, const Level& fine, const std::uint32_t* masks,
                                     PairKeyList& keys) const {
    for (std::uint32_t i = coarse.first; i < coarse.last; ++i) {
        const VolumeBounds a = Entry(i);
        ForEachNear(fine, a.center - a.half, a.center + a.half, [&](std::uint32_t j) { TestAndEmit(i, j, masks, keys); });
    }
}

}  // namespace engine::physics::detail
