#pragma once
// Private to the physics world: the grid that bins the enabled volumes at each step.
//
// Volumes are grouped into levels by size (within a level the largest is at most twice the
// smallest, so a level's cell can be twice its largest half size; a sparse level takes coarser
// cells, so its table stays near the size of its volume count). Each volume sits in the one cell
// of its level that holds its centre, so within a level overlapping volumes are always in the same
// or neighbouring cells. A level covering a compact area is a dense grid over its bounds; a level
// whose bounds would need far more cells than it has volumes (a stray volume far away) wraps its
// cells onto a smaller table and tells cells apart by their true coordinates.
//
// Pairs between levels are found from the coarser side: each volume of a coarser level looks at
// the cells of every finer level that its bounds cover. So the four long border boxes each visit a
// strip of cells instead of every snake segment testing them.
//
// Two quiet volumes (whose contacts nobody listens to) never pair. A level that holds quiet ones
// is searched from its listening volumes only, and a quiet coarse volume is found from the
// listening fine ones near it; in a match that spares every pair of body segments and pellets.
//
// Each entry also carries its volume as the previous Build saw it, so a candidate pair is tested
// where it is now and where it was then in the same pass: only pairs that overlap now and did not
// then are reported, and no step has to keep its pairs for the next.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/physics/pair_keys.hpp"
#include "engine/physics/scratch_array.hpp"
#include "engine/physics/volume_shapes.hpp"

namespace engine::physics::detail {

struct CellCoord {
    std::int32_t x = 0, y = 0;
};

/// Per-slot state flags shared by the world and the grid.
inline constexpr std::uint8_t kSlotActive = 1;  // alive and enabled
inline constexpr std::uint8_t kSlotBox = 2;
inline constexpr std::uint8_t kSlotQuiet = 4;   // nobody listens to its contacts

/// Half sizes below this are binned as this, so zero-sized volumes still get a finite cell.
inline constexpr float kMinBinnedHalf = 1.0f / (1 << 20);

/// Candidates of a run tested before the pair loop looks at the run's length; the entry arrays
/// run this far past their last entry, so those loads stay inside them.
inline constexpr std::uint32_t kPairRunUnrolled = 8;

// Whether the four-lane passes run on vector instructions.
#if defined(__SSE2__) || defined(__ARM_NEON) || defined(__wasm_simd128__)
#define SA_PHYSICS_VECTOR_INSTRUCTIONS 1
#else
#define SA_PHYSICS_VECTOR_INSTRUCTIONS 0
#endif
/// Whether the queries' short runs of entries go entry by entry: where the four lanes would be
/// worked one float at a time (the browser build's WebAssembly), or when asked (tests, to check
/// that path on any machine).
bool OneByOneQueries();
void PreferOneByOneQueries(bool prefer);

// Eight-lane binning and pair tests, chosen at run time where the processor has them (built
// with GCC's per-function target switch, so only by GCC).
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(__clang__)
#define SA_PHYSICS_WIDE_LANES 1
#else
#define SA_PHYSICS_WIDE_LANES 0
#endif
/// Whether binning and the pair search run on eight lanes. They do where the processor can,
/// unless asked not to (tests, to check the four-lane path on the same machine).
bool WideLanes();
void PreferWideLanes(bool prefer);

/// What the grid reads of the world's volumes at a step, indexed by slot.
struct VolumeArrays {
    std::span<const Vec2> center, half;
    std::span<const std::uint8_t> layer, flags;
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

class BroadphaseGrid {
public:
    static constexpr std::uint8_t kUnbinned = 0xFF;

    /// One group of similarly sized volumes and its cells.
    struct Level {
        float cellSize = 1, invCellSize = 1;
        float maxHalf = 0;            // largest half size in the level (at least)
        Vec2 minCenter, maxCenter;    // bounds of the centres
        CellCoord minCell, maxCell;   // true cell bounds
        // Dense levels keep an empty column on each side and an empty row below, so a cell's
        // east and next-row neighbours always exist. Wrapped levels have none.
        std::int32_t width = 0, height = 0, stride = 0, column0 = 0;
        bool wrapped = false;
        bool hasBoxes = false;
        std::uint32_t layers = 0;     // 1 << layer for each layer present
        std::uint32_t quietCount = 0;
        std::uint32_t bucketBase = 0, bucketCount = 0;
        std::uint32_t first = 0, last = 0;  // its entries
    };

    /// Rebins every active volume. A volume that left the world since the last Build had its
    /// entry hidden (HideEntry), so whatever it overlapped then does not count as a contact.
    void Build(const VolumeArrays& volumes);

    /// Appends the key of every pair that overlaps now, on layers that collide under
    /// `collisionMasks`, and did not overlap at the last Build, on layers that collided under
    /// `previousMasks`. `layersChanged`: some volume's layer or some mask differs from then.
    /// Each pair once; unsorted.
    void FindNewPairs(const std::uint32_t* collisionMasks, const std::uint32_t* previousMasks, bool layersChanged,
                      ScratchArray<std::uint64_t>& newKeys) const;

    const std::vector<Level>& Levels() const { return levels_; }
    /// The level a slot was binned in at the last Build, or kUnbinned.
    std::uint8_t LevelOfSlot(std::uint32_t slot) const {
        return slot < levelOfSlot_.size() ? levelOfSlot_[slot] : kUnbinned;
    }
    /// Where a binned slot's centre was at the last Build.
    Vec2 BinnedCenter(std::uint32_t slot) const {
        const std::uint32_t i = entryOfSlot_[slot];
        return {x_[i], y_[i]};
    }
    std::uint32_t EntrySlot(std::uint32_t i) const { return slot_[i]; }
    /// The slot's volume left the world since the last Build: its entry misses every test from now
    /// on (a NaN centre), and the next Build takes it as absent at this one.
    void HideEntry(std::uint32_t slot) {
        if (LevelOfSlot(slot) != kUnbinned) x_[entryOfSlot_[slot]] = std::numeric_limits<float>::quiet_NaN();
    }

    CellCoord CellOf(const Level& level, Vec2 p) const {
        return {CellIndex(p.x, level.invCellSize), CellIndex(p.y, level.invCellSize)};
    }

    /// Calls f(entry index) for each entry of `level` whose centre's cell lies in [lo, hi].
    template <class F>
    void ForEachInCells(const Level& level, CellCoord lo, CellCoord hi, F&& f) const;

    /// Calls f(entry index) for each entry of `level` whose centre is within `reach` of the box
    /// [lo, hi] on both axes (perhaps with a few more); never misses one.
    template <class F>
    void ForEachNear(const Level& level, Vec2 lo, Vec2 hi, float reach, F&& f) const {
        ForEachInCells(level, CellOf(level, {lo.x - reach, lo.y - reach}), CellOf(level, {hi.x + reach, hi.y + reach}), f);
    }

    /// Calls f(entry index) for the entries of `level` whose centre is within `reach` of the ray
    /// (o, unit u) over [0, maxT], roughly nearest first, one slab of cells across the ray at a
    /// time; stops before a slab whose entries all lie beyond `bestT` (which f may lower).
    template <class F>
    void ForEachAlongRay(const Level& level, Vec2 o, Vec2 u, float maxT, float reach, const float& bestT, F&& f) const {
        WalkRaySlabs(level, o, u, maxT, reach, bestT, [&](CellCoord lo, CellCoord hi) { ForEachInCells(level, lo, hi, f); });
    }

    /// For a dense level of spheres only, binned where they are now: appends the slot of every
    /// entry on a layer of `layerMask` that the circle (c, r) overlaps, exactly as Overlaps would
    /// find them (for two spheres the centres' distance test decides alone).
    void OverlapSpheres(const Level& level, Vec2 c, float r, std::uint32_t layerMask,
                        std::vector<std::uint32_t>& slots) const;

    /// For a dense level of spheres only, binned where they are now: lowers `bestT` to where the
    /// unit ray (o, u) first enters an entry on a layer of `layerMask`, and sets `bestSlot` to its
    /// slot (the lower slot among equally near ones), exactly as RayHitsVolume would find it.
    void RaycastSpheres(const Level& level, Vec2 o, Vec2 u, float maxT, std::uint32_t layerMask, float& bestT,
                        std::uint32_t& bestSlot) const;

private:
    struct SizeBin {
        std::uint32_t count = 0;
        float minHalf = 0, maxHalf = 0;
        Vec2 minCenter, maxCenter;
    };

    // An entry's meta byte: its layer, and these. Quiet is the sign bit, so that sign-extended
    // meta bytes are the pair search's quiet lanes.
    static constexpr std::uint8_t kLayerBits = 0x1F, kBoxBit = 0x40, kQuietBit = 0x80;

    std::uint32_t BucketOf(const Level& level, CellCoord c) const;
    /// Sizes histogram, levels and their grids for the volumes as they are; the bucket count.
    std::uint32_t LayOutLevels(const VolumeArrays& volumes);
    /// Counts every active volume into the levels: into those just laid out, or (kReuse) into the
    /// last Build's, all dense, and then false (with nothing kept) when a volume suits none of
    /// them (a size none holds, outside a level's cells, too big for them) or none is active.
    /// Notes the listening volumes' slots.
    template <bool kReuse>
    bool BinIntoLevels(const VolumeArrays& volumes, std::uint32_t& activeCount);
    /// A level's figures and tallies as the binning loop keeps them.
    struct LevelBinning {
        float inv, cellSize, maxHalf;
        std::int32_t minX, minY;
        std::uint32_t width, height, stride, base, quiet, layers;
        std::uint8_t flagsSeen;
        std::int32_t firstBin, lastBin;  // its size bins: contiguous, as a level spans at most two
    };
    /// What binning reads and writes, as plain pointers: the byte arrays it writes could alias
    /// anything, which would make the compiler reload every array's address after each store.
    struct BinningArrays {
        const std::uint8_t* flags;
        const std::uint8_t* layers;
        const Vec2* centers;
        const Vec2* halves;
        std::uint32_t* bucketOfSlot;
        std::uint32_t* rankOfSlot;
        std::uint8_t* levelOfSlot;
        std::uint32_t* counts;
        const std::uint8_t* levelOfBin;
    };
    /// Inline, so that the pointers become locals of the loops that take them.
    BinningArrays BinningArraysFor(const VolumeArrays& v) {
        // Counts sit one place along, so that after Build's running sum cellStart_[b] is where
        // bucket b starts.
        return {v.flags.data(),       v.layer.data(),        v.center.data(),      v.half.data(),
                bucketOfSlot_.data(), rankOfSlot_.data(),    levelOfSlot_.data(), cellStart_.data() + 1,
                levelOfBin_.data()};
    }
    /// Bins slots from `s` on, a group of L::kCount at a time, while each group is all active, of
    /// one size bin, and inside its level's cells (the usual step of a reused layout). Returns
    /// where it stopped: at the first group that is not, or past the last whole group.
    template <class L>
    std::size_t BinGroups(const VolumeArrays& volumes, std::size_t s, LevelBinning* levels, std::uint32_t& active);
    /// Bins slots from `s` on, a group of eight at a time, while each group's active slots fit the
    /// levels as laid out, whatever levels they are in (up to eight levels). Returns where it
    /// stopped, as BinGroups does. Leaves the levels' tallies to TallyLevels.
    template <class L>
    std::size_t BinMixedGroups(const VolumeArrays& volumes, std::size_t s, std::uint32_t& active);
#if SA_PHYSICS_WIDE_LANES
    std::size_t BinGroupsWide(const VolumeArrays& volumes, std::size_t s, LevelBinning* levels, std::uint32_t& active);
    std::size_t BinMixedGroupsWide(const VolumeArrays& volumes, std::size_t s, std::uint32_t& active);
#endif
    /// Notes a listening volume's slot, unless there are too many to be worth listing.
    void NoteListener(std::size_t s) {
        if (listeningSlots_.size() < listenerLimit_) listeningSlots_.push_back(static_cast<std::uint32_t>(s));
        else tooManyListeners_ = true;
    }
    /// Each level's tallies (sizes, layers, quiet volumes, boxes) from its entries.
    void TallyLevels();
    /// Calls f(begin, end) for each row's run of entries of the dense `level` in the cells [lo, hi].
    template <class F>
    void ForEachRun(const Level& level, CellCoord lo, CellCoord hi, F&& f) const;
    /// Calls cells(lo, hi) for ranges of cells of `level` that together hold every entry whose
    /// centre is within `reach` of the ray (o, unit u) over [0, maxT], one slab across the ray at
    /// a time, nearest first; stops before a slab whose entries all lie beyond `bestT`.
    template <class F>
    void WalkRaySlabs(const Level& level, Vec2 o, Vec2 u, float maxT, float reach, const float& bestT, F&& cells) const;
    /// A ray as every lane of a test sees it: worked out once per ray, not at each of its runs.
    struct RayLanes;
    void RaycastRun(std::uint32_t begin, std::uint32_t end, const RayLanes& ray, float& bestT,
                    std::uint32_t& bestSlot) const;
    void RaycastRunOneByOne(std::uint32_t begin, std::uint32_t end, const RayLanes& ray, float& bestT,
                            std::uint32_t& bestSlot) const;
    VolumeBounds Bounds(std::uint32_t i) const;
    VolumeBounds PreviousBounds(std::uint32_t i) const;

    struct PairSearch {
        const std::uint32_t* masks;
        const std::uint32_t* previousMasks;
        ScratchArray<std::uint64_t>* newKeys;
        bool layersChanged;  // some volume's layer or some mask differs from the last Build
    };
    /// Whether entries i and j made a contact at the last Build.
    bool WereInContact(std::uint32_t i, std::uint32_t j, const std::uint32_t* previousMasks) const;
    // kLayerTest: the level holds layers that do not all collide. kExact: bounding circles are not
    // the whole test (boxes), or layers changed since the last Build.
    // kListenersOnly: the level holds quiet volumes, which never pair with each other.
    // L: the vector lanes the candidates are tested on (broadphase_vector_passes.hpp).
    template <class L, bool kLayerTest, bool kExact, bool kListenersOnly>
    void EmitDenseLevel(std::size_t levelIndex, const PairSearch& search) const;
    /// EmitDenseLevel for the variant FindNewPairs worked out.
    template <class L>
    void EmitDenseLevelVariant(int variant, std::size_t levelIndex, const PairSearch& search) const;
#if SA_PHYSICS_WIDE_LANES
    /// The same on eight lanes, for processors that have them (broadphase_vector_passes_wide.cpp).
    void EmitDenseLevelWide(int variant, std::size_t levelIndex, const PairSearch& search) const;
#endif
    /// The entry arrays the pair loop reads, as plain pointers the compiler can keep in registers.
    struct EntryArrays {
        const float *x, *y, *bound, *previousX, *previousY, *previousBound;
        const std::int32_t* layerBit;
        const std::uint32_t* slot;
        const std::uint8_t* meta;
    };
    EntryArrays Entries() const {
        return {x_.data(), y_.data(), bound_.data(), previousX_.data(), previousY_.data(), previousBound_.data(),
                reinterpret_cast<const std::int32_t*>(layerBit_.data()), slot_.data(), meta_.data()};
    }
    /// Entry i as every lane of a test sees it, now and at the last Build.
    template <class L>
    struct Probe;
    /// Keys the pairs of `probe` with the run [begin, end) that begin a contact. With `firstNews`
    /// (only when not kExact), the news among the first kPairRunUnrolled candidates is left there
    /// instead, as bits from `begin` on.
    template <class L, bool kLayerTest, bool kExact, bool kListenersOnly>
    [[gnu::always_inline]] inline void EmitRun(const EntryArrays& arrays, const Probe<L>& probe, std::uint32_t begin,
                                               std::uint32_t end, const PairSearch& search,
                                               std::uint32_t* firstNews = nullptr) const;
    /// Picks out each level's listening entries, where some level holds quiet ones.
    void FindListeners();
    /// Calls f(entry index) for each listening entry of level `l`.
    template <class F>
    void ForEachListener(std::size_t l, F&& f) const {
        if (listenersKnown_) {
            for (std::uint32_t k = listenerStart_[l]; k < listenerStart_[l + 1]; ++k) f(listeners_[k]);
            return;
        }
        for (std::uint32_t i = levels_[l].first; i < levels_[l].last; ++i) f(i);  // none is quiet
    }
    void EmitWrapped(const Level& level, std::uint32_t i, const PairSearch& search) const;
    /// Pairs of entry i with the entries of another level (only its quiet ones when `quietOnly`).
    void EmitAgainstLevel(const Level& other, std::uint32_t i, bool quietOnly, const PairSearch& search) const;
    /// The same on lanes, for a sphere and a dense level of spheres while no layer changed: the
    /// pair loop's test, run over each row of cells near the sphere (a match's heads look into
    /// every other level around them at every step).
    template <class L>
    void EmitAgainstDenseLevel(const Level& other, std::uint32_t i, bool quietOnly, const PairSearch& search) const;
#if SA_PHYSICS_WIDE_LANES
    void EmitAgainstDenseLevelWide(const Level& other, std::uint32_t i, bool quietOnly, const PairSearch& search) const;
#endif
    void EmitIfNew(std::uint32_t i, std::uint32_t j, const PairSearch& search) const;

    std::vector<Level> levels_;
    std::vector<SizeBin> bins_;
    std::vector<std::uint8_t> levelOfBin_;
    std::vector<std::uint32_t> cellStart_;      // per bucket, then one past the end
    std::uint32_t bucketTotal_ = 0;             // of the levels as laid out
    std::vector<LevelBinning> levelScratch_;
    bool tallyFromEntries_ = false;             // some volumes were binned without their level's tallies
    // Of the volumes binned, those someone listens to: where they are a few among many, their
    // entries are found from their slots instead of by a pass over every entry.
    std::vector<std::uint32_t> listeningSlots_;
    std::size_t listenerLimit_ = 0;
    bool tooManyListeners_ = false;
    int reuseBackoff_ = 0;                      // steps left before trying the levels again
    ScratchArray<std::uint32_t> bucketOfSlot_;  // per slot
    // Per slot: how many binned slots before it share its bucket. Its entry is then its bucket's
    // start plus that, so placing the entries needs no running count per bucket, whose loads
    // would each wait on the last store to the same bucket (a chain's segments share cells).
    ScratchArray<std::uint32_t> rankOfSlot_;
    ScratchArray<std::uint32_t> entryOfSlot_;   // per slot
    ScratchArray<std::uint8_t> levelOfSlot_;    // per slot
    // The entries, grouped by level, then bucket, then slot, one array per field so the pair
    // loop tests four candidates at once. `bound_` is the radius of a circle around the volume
    // (its radius for a sphere): the cheap first test of every pair. The arrays run a few
    // entries past the last, so two four-wide loads near the end stay inside them.
    std::uint32_t entryCount_ = 0;
    ScratchArray<float> x_, y_, bound_;
    ScratchArray<std::uint32_t> slot_;
    ScratchArray<std::uint32_t> bucketOfEntry_;  // not padded
    ScratchArray<std::uint32_t> layerBit_;      // 1 << layer
    ScratchArray<std::uint8_t> meta_;           // layer, kBoxBit for a box, kQuietBit for a quiet one
    ScratchArray<Vec2> boxHalf_;                // written for boxes only
    ScratchArray<CellCoord> cell_;              // true cells; written for wrapped levels only
    bool listenersKnown_ = false;               // some level holds quiet volumes
    ScratchArray<std::uint32_t> listeners_;     // then its listening entries, level by level,
    std::vector<std::uint32_t> listenerStart_;  // each level's from here, then one past the end
    // The circles of the same volumes as the last Build saw them, per entry of this one: NaN in
    // previousX_ when the volume was not in the world then (absent, disabled, or reset since).
    ScratchArray<float> previousX_, previousY_, previousBound_;
    // The last Build's own arrays, read while placing this one's entries, and for the rest of a
    // volume as it was (its layer, its box) by the exact tests.
    ScratchArray<float> lastX_, lastY_, lastBound_;
    ScratchArray<std::uint8_t> lastMeta_;
    ScratchArray<Vec2> lastBoxHalf_;
    ScratchArray<std::uint32_t> lastEntryOfSlot_;
    // The pair search's own: per entry of a level with news, its index and the news of its runs.
    mutable ScratchArray<std::uint64_t> newsNotes_;
};

inline std::uint32_t BroadphaseGrid::BucketOf(const Level& level, CellCoord c) const {
    std::int64_t gx = std::int64_t{c.x} - level.minCell.x;
    std::int64_t gy = std::int64_t{c.y} - level.minCell.y;
    if (level.wrapped) {
        gx %= level.width;
        gy %= level.height;
    }
    return level.bucketBase + static_cast<std::uint32_t>(gy * level.stride + gx + level.column0);
}

template <class F>
void BroadphaseGrid::ForEachRun(const Level& level, CellCoord lo, CellCoord hi, F&& f) const {
    lo.x = std::max(lo.x, level.minCell.x);
    lo.y = std::max(lo.y, level.minCell.y);
    hi.x = std::min(hi.x, level.maxCell.x);
    hi.y = std::min(hi.y, level.maxCell.y);
    if (lo.x > hi.x || lo.y > hi.y) return;
    // Rows of a dense level are `stride` buckets apart.
    const std::uint32_t stride = static_cast<std::uint32_t>(level.stride);
    const std::uint32_t width = static_cast<std::uint32_t>(hi.x - lo.x) + 1;
    const std::uint32_t* row = cellStart_.data() + BucketOf(level, lo);
    for (std::int32_t y = lo.y; y <= hi.y; ++y, row += stride) f(row[0], row[width]);
}

template <class F>
void BroadphaseGrid::ForEachInCells(const Level& level, CellCoord lo, CellCoord hi, F&& f) const {
    if (!level.wrapped) {
        ForEachRun(level, lo, hi, [&](std::uint32_t begin, std::uint32_t end) {
            for (std::uint32_t i = begin; i < end; ++i) f(i);
        });
        return;
    }
    lo.x = std::max(lo.x, level.minCell.x);
    lo.y = std::max(lo.y, level.minCell.y);
    hi.x = std::min(hi.x, level.maxCell.x);
    hi.y = std::min(hi.y, level.maxCell.y);
    if (lo.x > hi.x || lo.y > hi.y) return;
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
void BroadphaseGrid::WalkRaySlabs(const Level& level, Vec2 o, Vec2 u, float maxT, float reach0, const float& bestT,
                                  F&& cells) const {
    float t0 = 0, t1 = maxT;
    const Vec2 r{reach0, reach0};
    if (!ClipRayToBox(o, u, level.minCenter - r, level.maxCenter + r, t0, t1) || t0 > bestT) return;

    // Walk slabs of cells across the major axis of the ray. A centre in slab k can only matter
    // where the ray is within `reach` of the slab, which bounds both the cells across the ray and
    // the nearest distance any entry of the slab can be hit at.
    const bool alongX = std::fabs(u.x) >= std::fabs(u.y);
    const float om = alongX ? o.x : o.y, on = alongX ? o.y : o.x;
    const float um = alongX ? u.x : u.y, un = alongX ? u.y : u.x;
    const float c = level.cellSize, inv = level.invCellSize;
    // Slack for rounding between where an entry was binned and where the slab edges are computed.
    const float reach = reach0 + 1e-3f * c + 1e-6f * (std::fabs(o.x) + std::fabs(o.y) + t1);
    const float mFirst = om + um * t0, mLast = om + um * t1;
    const std::int32_t step = um > 0 ? 1 : -1;
    const std::int32_t kFirst = CellIndex(um > 0 ? mFirst - reach : mFirst + reach, inv);
    const std::int32_t kLast = CellIndex(um > 0 ? mLast + reach : mLast - reach, inv);
    if (static_cast<std::uint64_t>(std::abs(std::int64_t{kLast} - kFirst)) >= level.last - level.first) {
        cells(level.minCell, level.maxCell);  // more slabs than entries: all of them at once
        return;
    }
    // Slabs two cells deep: half as many slab edges to work out, and along x, rows of two cells
    // instead of one, so fewer and longer runs of entries (fewest instructions on the benchmark).
    const std::int32_t width = 2;
    for (std::int32_t k = kFirst;; k += step * width) {
        const std::int32_t kLo = std::min(k, k + step * (width - 1)), kHi = std::max(k, k + step * (width - 1));
        const float nearEdge = um > 0 ? static_cast<float>(kLo) * c - reach : static_cast<float>(kHi + 1) * c + reach;
        const float farEdge = um > 0 ? static_cast<float>(kHi + 1) * c + reach : static_cast<float>(kLo) * c - reach;
        const float ta = std::max(t0, (nearEdge - om) / um), tb = std::min(t1, (farEdge - om) / um);
        if (ta > bestT) break;
        if (ta <= tb) {
            const float n0 = on + un * ta, n1 = on + un * tb;
            const std::int32_t lo = CellIndex(std::min(n0, n1) - reach, inv), hi = CellIndex(std::max(n0, n1) + reach, inv);
            if (alongX) cells(CellCoord{kLo, lo}, CellCoord{kHi, hi});
            else cells(CellCoord{lo, kLo}, CellCoord{hi, kHi});
        }
        if (kLo <= kLast && kLast <= kHi) break;
    }
}

}  // namespace engine::physics::detail
