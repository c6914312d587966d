#pragma once
// Private to the physics world: the grid that bins the enabled volumes at each step.
//
// Volumes are grouped into levels by size (within a level the largest is at most twice the
// smallest, so a level's cell can be twice its largest half size). Each volume sits in the one cell
// of its level that holds its centre, so within a level overlapping volumes are always in the same
// or neighbouring cells. A level covering a compact area is a dense grid over its bounds; a level
// whose bounds would need far more cells than it has volumes (a stray volume far away) wraps its
// cells onto a smaller table and tells cells apart by their true coordinates.
//
// Pairs between levels are found from the coarser side: each volume of a coarser level looks at
// the cells of every finer level that its bounds cover. So the four long border boxes each visit a
// strip of cells instead of every snake segment testing them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/pair_keys.hpp"
#include "engine/physics/scratch_array.hpp"
#include "engine/physics/volume_shapes.hpp"

namespace engine::physics::detail {

struct CellCoord {
    std::int32_t x = 0, y = 0;
};

class BroadphaseGrid {
public:
    /// One group of similarly sized volumes and its cells.
    struct Level {
        float cellSize = 1, invCellSize = 1;
        float maxHalf = 0;            // largest half size in the level
        Vec2 minCenter, maxCenter;    // bounds of the centres
        CellCoord minCell, maxCell;   // true cell bounds
        std::int32_t width = 0, height = 0;  // bucket table (the true bounds when dense)
        bool wrapped = false;
        std::uint32_t bucketBase = 0;  // first bucket in the shared table
        std::uint32_t first = 0, last = 0;  // its entries
    };

    /// Rebins every volume of `volumes` whose slot is marked active (slot = index).
    void Build(std::span<const VolumeBounds> volumes, std::span<const std::uint8_t> active);

    /// Appends a key for every overlapping pair whose layers collide, in no particular order.
    void FindPairs(const std::uint32_t* collisionMasks, PairKeyList& keys) const;

    const std::vector<Level>& Levels() const { return levels_; }
    /// Entry `i` as it was binned.
    VolumeBounds Entry(std::uint32_t i) const {
        const GridEntry& e = entries_[i];
        const bool box = (meta_[i] & kBoxBit) != 0;
        return {{e.x, e.y}, box ? boxHalf_[i] : Vec2{e.bound, e.bound}, e.slot, LayerOf(i), box};
    }
    std::uint32_t EntrySlot(std::uint32_t i) const { return entries_[i].slot; }
    std::uint8_t EntryLayer(std::uint32_t i) const { return LayerOf(i); }

    CellCoord CellOf(const Level& level, Vec2 p) const;

    /// Calls f(entry index) for each entry of `level` whose centre's cell lies in [lo, hi].
    template <class F>
    void ForEachInCells(const Level& level, CellCoord lo, CellCoord hi, F&& f) const;

    /// Calls f(entry index) for each entry of `level` that may overlap the box [lo, hi]; never
    /// misses one.
    template <class F>
    void ForEachNear(const Level& level, Vec2 lo, Vec2 hi, F&& f) const {
        float m = level.maxHalf;
        ForEachInCells(level, CellOf(level, {lo.x - m, lo.y - m}), CellOf(level, {hi.x + m, hi.y + m}), f);
    }

    /// Calls f(entry index) for the entries of `level` that the ray (o, unit u) over [0, maxT]
    /// could hit, roughly nearest first, one slab of cells across the ray at a time; stops before a
    /// slab whose entries all lie beyond `bestT` (which f may lower as it finds hits).
    template <class F>
    void ForEachAlongRay(const Level& level, Vec2 o, Vec2 u, float maxT, const float& bestT, F&& f) const;

private:
    std::uint32_t BucketOf(const Level& level, CellCoord c) const;
    void SelfPairsDense(const Level& level, const std::uint32_t* masks, PairKeyList& keys) const;
    void SelfPairsWrapped(const Level& level, const std::uint32_t* masks, PairKeyList& keys) const;
    void CrossLevelPairs(const Level& coarse, const Level& fine, const std::uint32_t* masks, PairKeyList& keys) const;
    void PairsAgainstRun(std::uint32_t i, std::uint32_t begin, std::uint32_t end, const std::uint32_t* masks,
                         PairKeyList& keys) const;
    void TestAndEmit(std::uint32_t i, std::uint32_t j, const std::uint32_t* masks, PairKeyList& keys) const;

    /// What the pair loop reads of each candidate, in one 16-byte load. `bound` is the radius of
    /// a circle around the volume (its radius for a sphere): the cheap first test of every pair.
    struct GridEntry {
        float x, y, bound;
        std::uint32_t slot;
    };
    static constexpr std::uint8_t kBoxBit = 0x80;
    std::uint8_t LayerOf(std::uint32_t i) const { return meta_[i] & 0x1F; }

    struct SizeBin {
        std::uint32_t count = 0;
        float minHalf = 0, maxHalf = 0;
        Vec2 minCenter, maxCenter;
    };

    std::vector<Level> levels_;
    std::vector<SizeBin> bins_;
    std::vector<std::uint8_t> levelOfBin_;
    std::vector<std::uint32_t> cellStart_;        // per bucket, one past the end for the last
    ScratchArray<std::uint32_t> bucketOfSlot_;    // scratch while building
    // The entries, grouped by level, then bucket, then slot; side arrays by entry alongside.
    ScratchArray<GridEntry> entries_;
    ScratchArray<std::uint8_t> meta_;             // layer, and kBoxBit for a box
    ScratchArray<Vec2> boxHalf_;                  // written for boxes only
    ScratchArray<CellCoord> cell_;                // true cells; written for wrapped levels only
};

/// floor(v · scale) as an integer, clamped so far-away or huge coordinates cannot overflow
/// (clamping keeps neighbouring cells neighbours). Truncation and a fix-up: without SSE4.1 a
/// library floor costs several times as much, and binning does this twice per volume per step.
inline std::int32_t CellIndex(float v, float scale) {
    constexpr float kLimit = 1.0e9f;
    const float f = std::clamp(v * scale, -kLimit, kLimit);
    const std::int32_t t = static_cast<std::int32_t>(f);
    return t - (f < static_cast<float>(t));
}

inline CellCoord BroadphaseGrid::CellOf(const Level& level, Vec2 p) const {
    return {CellIndex(p.x, level.invCellSize), CellIndex(p.y, level.invCellSize)};
}

inline std::uint32_t BroadphaseGrid::BucketOf(const Level& level, CellCoord c) const {
    std::int64_t gx = static_cast<std::int64_t>(c.x) - level.minCell.x;
    std::int64_t gy = static_cast<std::int64_t>(c.y) - level.minCell.y;
    if (level.wrapped) {
        gx %= level.width;
        gy %= level.height;
    }
    return level.bucketBase + static_cast<std::uint32_t>(gy * level.width + gx);
}

template <class F>
void BroadphaseGrid::ForEachInCells(const Level& level, CellCoord lo, CellCoord hi, F&& f) const {
    lo.x = std::max(lo.x, level.minCell.x);
    lo.y = std::max(lo.y, level.minCell.y);
    hi.x = std::min(hi.x, level.maxCell.x);
    hi.y = std::min(hi.y, level.maxCell.y);
    if (lo.x > hi.x || lo.y > hi.y) return;
    if (!level.wrapped) {
        // Dense: each row of the range is one run of entries.
        const std::uint32_t w = static_cast<std::uint32_t>(level.width);
        for (std::int32_t y = lo.y; y <= hi.y; ++y) {
            const std::uint32_t row = level.bucketBase + static_cast<std::uint32_t>(y - level.minCell.y) * w;
            const std::uint32_t begin = cellStart_[row + static_cast<std::uint32_t>(lo.x - level.minCell.x)];
            const std::uint32_t end = cellStart_[row + static_cast<std::uint32_t>(hi.x - level.minCell.x) + 1];
            for (std::uint32_t i = begin; i < end; ++i) f(i);
        }
        return;
    }
    auto inRange = [&](CellCoord c) { return c.x >= lo.x && c.x <= hi.x && c.y >= lo.y && c.y <= hi.y; };
    const std::uint64_t cells =
        static_cast<std::uint64_t>(hi.x - lo.x + 1) * static_cast<std::uint64_t>(hi.y - lo.y + 1);
    if (cells >= level.last - level.first) {
        for (std::uint32_t i = level.first; i < level.last; ++i)
            if (inRange(cell_[i])) f(i);
        return;
    }
    for (std::int32_t y = lo.y; y <= hi.y; ++y)
        for (std::int32_t x = lo.x; x <= hi.x; ++x) {
            const std::uint32_t b = BucketOf(level, {x, y});
            for (std::uint32_t i = cellStart_[b]; i < cellStart_[b + 1]; ++i)
                if (cell_[i].x == x && cell_[i].y == y) f(i);
        }
}

/// Narrows [t0, t1] to where the ray (o, u) is inside the box [lo, hi]; false when it never is.
inline bool ClipRayToBox(Vec2 o, Vec2 u, Vec2 lo, Vec2 hi, float& t0, float& t1) {
    const float os[2] = {o.x, o.y}, us[2] = {u.x, u.y}, los[2] = {lo.x, lo.y}, his[2] = {hi.x, hi.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (us[axis] == 0) {
            if (os[axis] < los[axis] || os[axis] > his[axis]) return false;
            continue;
        }
        float inv = 1.0f / us[axis];
        float a = (los[axis] - os[axis]) * inv, b = (his[axis] - os[axis]) * inv;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

template <class F>
void BroadphaseGrid::ForEachAlongRay(const Level& level, Vec2 o, Vec2 u, float maxT, const float& bestT, F&& f) const {
    const float m = level.maxHalf;
    float t0 = 0, t1 = maxT;
    if (!ClipRayToBox(o, u, level.minCenter - Vec2{m, m}, level.maxCenter + Vec2{m, m}, t0, t1) || t0 > bestT) return;

    // Walk slabs of cells across the major axis of the ray. A centre in slab k can only be touched
    // where the ray is within `reach` of the slab, which bounds both the cells across the ray and
    // the nearest distance any entry of the slab can be hit at.
    const bool alongX = std::fabs(u.x) >= std::fabs(u.y);
    const float om = alongX ? o.x : o.y, on = alongX ? o.y : o.x;
    const float um = alongX ? u.x : u.y, un = alongX ? u.y : u.x;
    const float c = level.cellSize, inv = level.invCellSize;
    // Slack for rounding between where an entry was binned and where the slab edges are computed.
    const float reach = m + 1e-3f * c + 1e-6f * (std::fabs(o.x) + std::fabs(o.y) + t1);
    auto cellIndex = [&](float v) { return CellIndex(v, inv); };
    const float mFirst = om + um * t0, mLast = om + um * t1;
    const std::int32_t step = um > 0 ? 1 : -1;
    const std::int32_t kFirst = cellIndex(um > 0 ? mFirst - reach : mFirst + reach);
    const std::int32_t kLast = cellIndex(um > 0 ? mLast + reach : mLast - reach);
    if (static_cast<std::uint64_t>(std::abs(std::int64_t{kLast} - kFirst)) >= level.last - level.first) {
        for (std::uint32_t i = level.first; i < level.last; ++i) f(i);
        return;
    }
    for (std::int32_t k = kFirst;; k += step) {
        const float nearEdge = um > 0 ? static_cast<float>(k) * c - reach : static_cast<float>(k + 1) * c + reach;
        const float farEdge = um > 0 ? static_cast<float>(k + 1) * c + reach : static_cast<float>(k) * c - reach;
        const float ta = std::max(t0, (nearEdge - om) / um), tb = std::min(t1, (farEdge - om) / um);
        if (ta > bestT) break;
        if (ta <= tb) {
            const float n0 = on + un * ta, n1 = on + un * tb;
            const std::int32_t lo = cellIndex(std::min(n0, n1) - reach), hi = cellIndex(std::max(n0, n1) + reach);
            if (alongX) ForEachInCells(level, {k, lo}, {k, hi}, f);
            else ForEachInCells(level, {lo, k}, {hi, k}, f);
        }
        if (k == kLast) break;
    }
}

}  // namespace engine::physics::detail
