// Trigger-volume world under a full arena: 200 snakes of 100 segments each (20,000 circles of
// radius 0.5, 0.35 apart) wandering over the 186 × 186 field. Measures one fixed step (move every
// volume, bin, report first contacts) and 250 steering rays of 6.5 units, against the same work
// done with Box2D's dynamic AABB tree when that library is present.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <random>
#include <vector>

#include "engine/physics/broadphase_grid.hpp"
#include "engine/physics/physics_world.hpp"

#ifdef SA_HAS_BOX2D
#include <box2d/b2_dynamic_tree.h>
#endif

// Counts heap allocations so the steady-state step can show it makes none. Kept out of line:
// inlined into callers, GCC would mistake the free() for a mismatch with operator new.
static std::atomic<std::size_t> gAllocations{0};
[[gnu::noinline]] void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using engine::Vec2;
namespace phys = engine::physics;

constexpr int kSnakes = 200;
constexpr int kSegments = 100;
constexpr int kVolumes = kSnakes * kSegments;
constexpr float kRadius = 0.5f;
constexpr float kSpacing = 0.35f;
constexpr float kHalfField = 93.0f;
constexpr float kSpeed = 0.15f;  // units per fixed step
constexpr int kFrames = 128;     // recorded motion, played forward then backward so it never jumps
constexpr int kRays = 250;
constexpr float kRayLength = 6.5f;

/// Segment centres of every snake for a run of consecutive fixed steps.
struct Arena {
    std::vector<std::vector<Vec2>> frames;  // frames[f][snake * kSegments + segment]
    struct Ray { int snake; Vec2 origin, dir; };
    std::vector<Ray> rays;

    const std::vector<Vec2>& Frame(std::size_t step) const {
        std::size_t period = 2 * kFrames - 2, k = step % period;
        return frames[k < kFrames ? k : period - k];
    }
};

const Arena& TheArena() {
    static const Arena arena = [] {
        std::mt19937 rng(2024);
        std::uniform_real_distribution<float> unit(0, 1);
        std::vector<Vec2> pos(kVolumes);
        std::vector<float> heading(kSnakes);
        for (int s = 0; s < kSnakes; ++s) {
            heading[s] = unit(rng) * 2 * engine::kPi;
            Vec2 head{(unit(rng) * 2 - 1) * (kHalfField - 40), (unit(rng) * 2 - 1) * (kHalfField - 40)};
            Vec2 back{-std::cos(heading[s]), -std::sin(heading[s])};
            for (int k = 0; k < kSegments; ++k) pos[s * kSegments + k] = head + back * (kSpacing * static_cast<float>(k));
        }
        auto advance = [&] {
            for (int s = 0; s < kSnakes; ++s) {
                Vec2* seg = &pos[static_cast<std::size_t>(s) * kSegments];
                heading[s] += (unit(rng) - 0.5f) * 0.3f;
                Vec2 toCentre = Vec2{} - seg[0];
                if (std::fabs(seg[0].x) > kHalfField - 6 || std::fabs(seg[0].y) > kHalfField - 6)
                    heading[s] = std::atan2(toCentre.y, toCentre.x) + (unit(rng) - 0.5f);
                seg[0] += Vec2{std::cos(heading[s]), std::sin(heading[s])} * kSpeed;
                for (int k = 1; k < kSegments; ++k)  // each segment keeps its distance to the one ahead
                    seg[k] = seg[k - 1] + (seg[k] - seg[k - 1]).Normalized() * kSpacing;
            }
        };
        for (int i = 0; i < 400; ++i) advance();  // let the bodies curl up
        Arena a;
        for (int f = 0; f < kFrames; ++f) {
            advance();
            a.frames.push_back(pos);
        }
        for (int r = 0; r < kRays; ++r) {
            int s = static_cast<int>(unit(rng) * kSnakes) % kSnakes;
            float angle = unit(rng) * 2 * engine::kPi;
            Vec2 dir{std::cos(angle), std::sin(angle)};
            // From the rim of the head: from its centre every ray would stop at distance 0 on the head.
            a.rays.push_back({s, a.frames[0][static_cast<std::size_t>(s) * kSegments] + dir * (kRadius + 0.01f), dir});
        }
        return a;
    }();
    return arena;
}

struct StepStats {
    std::size_t steps = 0, contactsBegun = 0;
};

/// Our world over the arena.
class OurArena {
public:
    OurArena() {
        const auto& frame = TheArena().Frame(0);
        ids_.reserve(kVolumes);
        for (int i = 0; i < kVolumes; ++i) {
            phys::VolumeDesc d;
            d.center = frame[static_cast<std::size_t>(i)];
            d.radius = kRadius;
            d.layer = phys::kLayerSnake;
            ids_.push_back(world_.Create(d));
        }
        begun_.reserve(4096);
        world_.Step(begun_);  // the tree's constructor pairs frame 0 up too
    }
    /// One fixed step: every volume moves to its place in `step`'s frame, then Step.
    void StepTo(std::size_t step) {
        const auto& frame = TheArena().Frame(step);
        for (int i = 0; i < kVolumes; ++i) world_.SetCenter(ids_[static_cast<std::size_t>(i)], frame[static_cast<std::size_t>(i)]);
        begun_.clear();
        world_.Step(begun_);
        stats.contactsBegun += begun_.size();
        ++stats.steps;
    }
    const std::vector<phys::ContactPair>& Begun() const { return begun_; }
    std::optional<phys::RayHit> Ray(const Arena::Ray& r) const {
        return world_.Raycast(r.origin, r.dir, kRayLength, 1u << phys::kLayerSnake);
    }
    StepStats stats;

private:
    phys::World world_;
    std::vector<phys::VolumeId> ids_;
    std::vector<phys::ContactPair> begun_;
};

#ifdef SA_HAS_BOX2D
/// The same work on b2DynamicTree: fattened proxies moved each step, new candidate pairs from
/// the proxies that left their fat box, candidates kept while fat boxes overlap, the exact circle
/// test on the candidates, then the same sorted diff for first contacts.
class TreeArena {
public:
    TreeArena() {
        const auto& frame = TheArena().Frame(0);
        centres_ = frame;
        for (int i = 0; i < kVolumes; ++i) {
            proxies_.push_back(tree_.CreateProxy(Fat(frame[static_cast<std::size_t>(i)]),
                                                 reinterpret_cast<void*>(static_cast<std::uintptr_t>(i))));
            moved_.push_back(i);
        }
        UpdatePairs();
    }
    void StepTo(std::size_t step) {
        const auto& frame = TheArena().Frame(step);
        for (int i = 0; i < kVolumes; ++i) {
            Vec2 c = frame[static_cast<std::size_t>(i)];
            Vec2 d = c - centres_[static_cast<std::size_t>(i)];
            centres_[static_cast<std::size_t>(i)] = c;
            if (tree_.MoveProxy(proxies_[static_cast<std::size_t>(i)], Tight(c), {d.x, d.y})) moved_.push_back(i);
        }
        UpdatePairs();
        stats.contactsBegun += begun_.size();
        ++stats.steps;
    }
    const std::vector<std::uint64_t>& Begun() const { return begun_; }

    struct RayResult { int volume = -1; float distance = 0; };
    RayResult Ray(const Arena::Ray& r) const {
        b2RayCastInput input;
        input.p1 = {r.origin.x, r.origin.y};
        input.p2 = {r.origin.x + r.dir.x * kRayLength, r.origin.y + r.dir.y * kRayLength};
        input.maxFraction = 1;
        RayCallback cb{this, r.origin, r.dir, {}};
        tree_.RayCast(&cb, input);
        return cb.best;
    }
    StepStats stats;

    // b2DynamicTree callbacks.
    bool QueryCallback(int proxyId) {
        int other = static_cast<int>(reinterpret_cast<std::uintptr_t>(tree_.GetUserData(proxyId)));
        if (other == querying_) return true;
        // Both moved: the pair is taken from the lower one only.
        if (tree_.WasMoved(proxyId) && other < querying_) return true;
        newPairs_.push_back(Key(other, querying_));
        return true;
    }

private:
    struct RayCallback {
        const TreeArena* arena;
        Vec2 o, u;
        RayResult best;
        float RayCastCallback(const b2RayCastInput& input, int proxyId) {
            int v = static_cast<int>(reinterpret_cast<std::uintptr_t>(arena->tree_.GetUserData(proxyId)));
            Vec2 m = o - arena->centres_[static_cast<std::size_t>(v)];
            float c = Dot(m, m) - kRadius * kRadius;
            float t;
            if (c < 0) {
                t = 0;
            } else {
                float b = Dot(m, u), disc = b * b - c;
                if (b >= 0 || disc <= 0) return -1;  // miss: carry on
                t = -b - std::sqrt(disc);
            }
            float fraction = t / kRayLength;
            if (fraction > input.maxFraction) return -1;
            if (best.volume < 0 || t < best.distance || (t == best.distance && v < best.volume)) best = {v, t};
            return fraction;  // clip the ray to this hit (0 ends the walk)
        }
    };

    static b2AABB Tight(Vec2 c) {
        b2AABB box;
        box.lowerBound = {c.x - kRadius, c.y - kRadius};
        box.upperBound = {c.x + kRadius, c.y + kRadius};
        return box;
    }
    static b2AABB Fat(Vec2 c) {
        b2AABB box = Tight(c);
        box.lowerBound -= b2Vec2(b2_aabbExtension, b2_aabbExtension);
        box.upperBound += b2Vec2(b2_aabbExtension, b2_aabbExtension);
        return box;
    }
    static std::uint64_t Key(int a, int b) {
        auto lo = static_cast<std::uint64_t>(std::min(a, b)), hi = static_cast<std::uint64_t>(std::max(a, b));
        return lo << 32 | hi;
    }
    bool Exact(std::uint64_t key) const {
        Vec2 d = centres_[key >> 32] - centres_[key & 0xFFFFFFFFu];
        return d.SqrMagnitude() < (2 * kRadius) * (2 * kRadius);
    }
    bool FatOverlap(std::uint64_t key) const {
        return b2TestOverlap(tree_.GetFatAABB(proxies_[key >> 32]), tree_.GetFatAABB(proxies_[key & 0xFFFFFFFFu]));
    }

    void UpdatePairs() {
        newPairs_.clear();
        for (int i : moved_) {
            querying_ = i;
            tree_.Query(this, tree_.GetFatAABB(proxies_[static_cast<std::size_t>(i)]));
        }
        for (int i : moved_) tree_.ClearMoved(proxies_[static_cast<std::size_t>(i)]);
        moved_.clear();
        std::sort(newPairs_.begin(), newPairs_.end());
        newPairs_.erase(std::unique(newPairs_.begin(), newPairs_.end()), newPairs_.end());

        // Candidates: the kept ones whose fat boxes still overlap, merged with the new ones.
        merged_.clear();
        std::size_t j = 0;
        for (std::uint64_t key : candidates_) {
            while (j < newPairs_.size() && newPairs_[j] < key) merged_.push_back(newPairs_[j++]);
            if (j < newPairs_.size() && newPairs_[j] == key) ++j;
            if (FatOverlap(key)) merged_.push_back(key);
        }
        merged_.insert(merged_.end(), newPairs_.begin() + static_cast<std::ptrdiff_t>(j), newPairs_.end());
        std::swap(candidates_, merged_);

        overlaps_.clear();
        for (std::uint64_t key : candidates_)
            if (Exact(key)) overlaps_.push_back(key);
        begun_.clear();
        std::set_difference(overlaps_.begin(), overlaps_.end(), previous_.begin(), previous_.end(),
                            std::back_inserter(begun_));
        std::swap(overlaps_, previous_);
    }

    b2DynamicTree tree_;
    std::vector<int> proxies_, moved_;
    std::vector<Vec2> centres_;
    std::vector<std::uint64_t> newPairs_, candidates_, merged_, overlaps_, previous_, begun_;
    int querying_ = -1;
};

/// Both worlds must agree on every first contact and every ray before their timings mean anything.
bool SameResults() {
    OurArena ours;
    TreeArena tree;
    for (std::size_t step = 1; step < 300; ++step) {
        ours.StepTo(step);
        tree.StepTo(step);
        const auto& a = ours.Begun();
        const auto& b = tree.Begun();
        if (a.size() != b.size()) {
            std::fprintf(stderr, "step %zu: %zu contacts begun, the tree found %zu\n", step, a.size(), b.size());
            return false;
        }
        for (std::size_t k = 0; k < a.size(); ++k)
            if ((std::uint64_t{a[k].a.index} << 32 | a[k].b.index) != b[k]) {
                std::fprintf(stderr, "step %zu: contact %zu differs\n", step, k);
                return false;
            }
    }
    OurArena oursAtStart;
    TreeArena treeAtStart;
    for (const Arena::Ray& r : TheArena().rays) {
        auto hit = oursAtStart.Ray(r);
        auto other = treeAtStart.Ray(r);
        if (hit.has_value() != (other.volume >= 0) ||
            (hit && std::fabs(hit->distance - other.distance) > 1e-4f) ||
            // Equally near hits (the origin inside two segments) may go to either.
            (hit && hit->distance != other.distance && static_cast<int>(hit->volume.index) != other.volume)) {
            std::fprintf(stderr, "a ray disagrees with the tree: %d at %g, the tree %d at %g\n",
                         hit ? static_cast<int>(hit->volume.index) : -1, hit ? hit->distance : 0.0f, other.volume,
                         other.distance);
            return false;
        }
    }
    return true;
}
#endif

void BM_Contacts_Grid(benchmark::State& state) {
    OurArena arena;
    std::size_t step = 1;
    for (int warm = 0; warm < 2 * kFrames; ++warm) arena.StepTo(step++);
    arena.stats = {};
    std::size_t allocationsBefore = gAllocations.load();
    for (auto _ : state) arena.StepTo(step++);
    state.counters["allocs/step"] = static_cast<double>(gAllocations.load() - allocationsBefore) / static_cast<double>(arena.stats.steps);
    state.counters["begun/step"] = static_cast<double>(arena.stats.contactsBegun) / static_cast<double>(arena.stats.steps);
}
BENCHMARK(BM_Contacts_Grid)->Unit(benchmark::kMicrosecond);
// The same on four lanes, as the browser build and processors without 256-bit vectors run it.
void BM_Contacts_Grid_FourLanes(benchmark::State& state) {
    engine::physics::detail::PreferWideLanes(false);
    BM_Contacts_Grid(state);
    engine::physics::detail::PreferWideLanes(true);
}
BENCHMARK(BM_Contacts_Grid_FourLanes)->Unit(benchmark::kMicrosecond);

void BM_Rays_Grid(benchmark::State& state) {
    OurArena arena;
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const Arena::Ray& r : TheArena().rays) hits += arena.Ray(r).has_value();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_Rays_Grid)->Unit(benchmark::kMicrosecond);

#ifdef SA_HAS_BOX2D
void BM_Contacts_Box2DTree(benchmark::State& state) {
    static const bool agree = SameResults();
    if (!agree) {
        state.SkipWithError("the tree and the grid disagree");
        return;
    }
    TreeArena arena;
    std::size_t step = 1;
    for (int warm = 0; warm < 2 * kFrames; ++warm) arena.StepTo(step++);
    arena.stats = {};
    for (auto _ : state) arena.StepTo(step++);
    state.counters["begun/step"] = static_cast<double>(arena.stats.contactsBegun) / static_cast<double>(arena.stats.steps);
}
BENCHMARK(BM_Contacts_Box2DTree)->Unit(benchmark::kMicrosecond);

void BM_Rays_Box2DTree(benchmark::State& state) {
    TreeArena arena;
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const Arena::Ray& r : TheArena().rays) hits += arena.Ray(r).volume >= 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_Rays_Box2DTree)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

// The benchmark binary's entry point, unless another benchmark file brings its own: weak, so
// the files of bench/ can be added in any order without two mains.
[[gnu::weak]] int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
