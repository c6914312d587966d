// Random worlds checked against the obvious O(n²) answer: contacts, overlap queries and rays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/physics/broadphase_grid.hpp"
#include "engine/physics/physics_world.hpp"

using namespace engine;
using namespace engine::physics;

namespace {

struct ModelVolume {
    VolumeId id;
    bool box = false;
    Vec2 center, half;  // half.x is a sphere's radius
    int layer = 0;
    bool enabled = true;
    bool listening = true;
};

bool RefOverlap(const ModelVolume& a, const ModelVolume& b) {
    Vec2 d = b.center - a.center;
    if (!a.box && !b.box) return d.x * d.x + d.y * d.y < (a.half.x + b.half.x) * (a.half.x + b.half.x);
    if (a.box && b.box)
        return std::fabs(d.x) < a.half.x + b.half.x && std::fabs(d.y) < a.half.y + b.half.y;
    const ModelVolume& s = a.box ? b : a;
    const ModelVolume& bx = a.box ? a : b;
    float px = std::clamp(s.center.x, bx.center.x - bx.half.x, bx.center.x + bx.half.x);
    float py = std::clamp(s.center.y, bx.center.y - bx.half.y, bx.center.y + bx.half.y);
    bool inside = px == s.center.x && py == s.center.y;
    if (inside) {
        bool strictly = std::fabs(s.center.x - bx.center.x) < bx.half.x && std::fabs(s.center.y - bx.center.y) < bx.half.y;
        return s.half.x > 0 || strictly;
    }
    float dx = s.center.x - px, dy = s.center.y - py;
    return dx * dx + dy * dy < s.half.x * s.half.x;
}

/// Entry distance of a unit ray, or a negative value for a miss.
float RefRay(Vec2 o, Vec2 u, float maxT, const ModelVolume& v) {
    Vec2 m = o - v.center;
    if (!v.box) {
        float r = v.half.x;
        float b = Dot(m, u), c = Dot(m, m) - r * r;
        if (c < 0) return 0;
        float disc = b * b - c;
        if (b >= 0 || disc <= 0) return -1;
        float t = std::max(0.0f, -b - std::sqrt(disc));
        return t <= maxT ? t : -1;
    }
    if (std::fabs(m.x) < v.half.x && std::fabs(m.y) < v.half.y) return 0;
    float lo = 0, hi = maxT;
    for (int axis = 0; axis < 2; ++axis) {
        float mo = axis ? m.y : m.x, ud = axis ? u.y : u.x, h = axis ? v.half.y : v.half.x;
        if (ud == 0) {
            if (std::fabs(mo) >= h) return -1;
            continue;
        }
        float t0 = (-h - mo) / ud, t1 = (h - mo) / ud;
        lo = std::max(lo, std::min(t0, t1));
        hi = std::min(hi, std::max(t0, t1));
    }
    return lo < hi || (lo == hi && hi == maxT) ? lo : -1;
}

struct Scenario {
    const char* name;
    int circles;
    float field;           // centres in [-field, field]
    float minRadius, maxRadius;
    int strays;            // volumes far outside the field
    bool withBoxes;        // the four border boxes and a few random boxes
    float moveStep;
    float quietShare;      // of the volumes, those nobody listens to
    bool layerChanges = true;  // volumes move to other layers now and then (a step with any takes the exact tests)
    friend void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }
};

/// A scenario, and whether binning and the pair search may use the processor's widest vectors: both
/// widths run on any machine that has the wider one.
using CrossCheckParam = std::tuple<Scenario, bool>;

class PhysicsCrossCheck : public ::testing::TestWithParam<CrossCheckParam> {
protected:
    void SetUp() override {
        detail::PreferWideLanes(std::get<1>(GetParam()));
        if (std::get<1>(GetParam()) && !detail::WideLanes()) GTEST_SKIP() << "no wide vectors here";
    }
    void TearDown() override { detail::PreferWideLanes(true); }
    const Scenario& Scene() const { return std::get<0>(GetParam()); }

    std::mt19937 rng{12345};
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    bool Chance(float p) { return Uniform(0, 1) < p; }

    void Add(bool box, Vec2 c, Vec2 half, int layer) {
        VolumeDesc d;
        d.shape = box ? Shape::Box : Shape::Sphere;
        d.center = c;
        d.radius = half.x;
        d.halfExtents = half;
        d.layer = layer;
        d.listening = !Chance(Scene().quietShare);
        ModelVolume v{world.Create(d), box, c, box ? half : Vec2{half.x, half.x}, layer, true, d.listening};
        model.push_back(v);
    }
    int RandomLayer() { return std::array{0, kLayerSnake, kLayerFood}[std::uniform_int_distribution<int>(0, 2)(rng)]; }
    bool Collide(int a, int b) const { return foodMeetsFood || !(a == kLayerFood && b == kLayerFood); }

    /// Every overlapping pair, heard or not: a pair that overlapped at the last step is no news
    /// even when one side has started listening since.
    std::set<std::pair<std::uint64_t, std::uint64_t>> RefPairs() const {
        auto key = [](VolumeId id) { return (std::uint64_t{id.index} << 32) | id.generation; };
        std::set<std::pair<std::uint64_t, std::uint64_t>> pairs;
        for (std::size_t i = 0; i < model.size(); ++i)
            for (std::size_t j = i + 1; j < model.size(); ++j) {
                const ModelVolume &a = model[i], &b = model[j];
                if (!a.enabled || !b.enabled || !Collide(a.layer, b.layer) || !RefOverlap(a, b)) continue;
                auto ka = key(a.id), kb = key(b.id);
                pairs.insert({std::min(ka, kb), std::max(ka, kb)});
            }
        return pairs;
    }

    /// The queries on the lanes, then entry by entry as the browser build takes them.
    void CheckQueries(const Scenario& s) {
        for (const bool oneByOne : {false, true}) {
            SCOPED_TRACE(oneByOne ? "entry by entry" : "on lanes");
            detail::PreferOneByOneQueries(oneByOne);
            CheckQueriesOnce(s);
            detail::PreferOneByOneQueries(false);
        }
    }
    void CheckQueriesOnce(const Scenario& s) {
        for (int q = 0; q < 20; ++q) {
            Vec2 c{Uniform(-s.field, s.field), Uniform(-s.field, s.field)};
            float r = Uniform(0, 3);
            std::uint32_t mask = Chance(0.5f) ? kAllLayers : (1u << kLayerSnake);
            std::vector<VolumeId> got, want;
            world.OverlapSphere(c, r, mask, got);
            ModelVolume probe{{}, false, c, {r, r}, 0, true};
            for (const ModelVolume& v : model)
                if (v.enabled && (mask >> v.layer & 1u) && RefOverlap(probe, v)) want.push_back(v.id);
            std::sort(want.begin(), want.end(), [](VolumeId a, VolumeId b) { return a.index < b.index; });
            ASSERT_EQ(got, want) << "overlap query " << q;
            std::vector<VolumeId> unordered;  // the same volumes, in whatever order
            world.OverlapSphere(c, r, mask, unordered, QueryOrder::Any);
            std::sort(unordered.begin(), unordered.end(), [](VolumeId a, VolumeId b) { return a.index < b.index; });
            ASSERT_EQ(unordered, want) << "overlap query in any order " << q;

            float angle = Uniform(0, 2 * kPi);
            Vec2 u{std::cos(angle), std::sin(angle)};
            u = u.Normalized();
            float maxT = Chance(0.2f) ? std::numeric_limits<float>::infinity() : Uniform(0.5f, 30);
            float bestT = std::numeric_limits<float>::infinity();
            VolumeId best;
            for (const ModelVolume& v : model) {
                if (!v.enabled || !(mask >> v.layer & 1u)) continue;
                float t = RefRay(c, u, maxT, v);
                if (t >= 0 && (t < bestT || (t == bestT && v.id.index < best.index))) bestT = t, best = v.id;
            }
            std::optional<RayHit> hit = world.Raycast(c, u, maxT, mask);
            ASSERT_EQ(hit.has_value(), static_cast<bool>(best)) << "ray " << q;
            if (hit) {
                EXPECT_NEAR(hit->distance, bestT, 1e-4f) << "ray " << q;
                EXPECT_EQ(hit->volume, best) << "ray " << q;
            }
        }
    }

    World world;
    std::vector<ModelVolume> model;
    bool foodMeetsFood = false;
};

TEST_P(PhysicsCrossCheck, MatchesBruteForce) {
    const Scenario s = Scene();
    world.SetLayerCollision(kLayerFood, kLayerFood, false);
    for (int i = 0; i < s.circles; ++i)
        Add(false, {Uniform(-s.field, s.field), Uniform(-s.field, s.field)},
            {Uniform(s.minRadius, s.maxRadius), 0}, RandomLayer());
    // Strays far out make a level's bounds too large for a dense grid; some are points or huge.
    for (int i = 0; i < s.strays; ++i) {
        float r = i % 3 == 0 ? 0.0f : i % 3 == 1 ? 40.0f : Uniform(s.minRadius, s.maxRadius);
        Add(false, {Uniform(-1e5f, 1e5f), Uniform(-1e5f, 1e5f)}, {r, 0}, RandomLayer());
    }
    if (s.withBoxes) {
        const float f = s.field;
        Add(true, {0, f}, {f, 0.25f}, kLayerBorder);
        Add(true, {0, -f}, {f, 0.25f}, kLayerBorder);
        Add(true, {f, 0}, {0.25f, f}, kLayerBorder);
        Add(true, {-f, 0}, {0.25f, f}, kLayerBorder);
        for (int i = 0; i < 6; ++i)
            Add(true, {Uniform(-f, f), Uniform(-f, f)}, {Uniform(0.1f, 6), Uniform(0.1f, 6)}, RandomLayer());
    }

    std::set<std::pair<std::uint64_t, std::uint64_t>> before;
    for (int step = 0; step < 25; ++step) {
        // Moves, resizes, switches and replacements; at most one switch per volume per Step.
        for (std::size_t i = 0; i < model.size(); ++i) {
            ModelVolume& v = model[i];
            if (v.layer == kLayerBorder) continue;
            if (Chance(0.8f)) {
                v.center += Vec2{Uniform(-s.moveStep, s.moveStep), Uniform(-s.moveStep, s.moveStep)};
                world.SetCenter(v.id, v.center);
            }
            if (Chance(0.05f)) {
                if (v.box) {
                    v.half = {Uniform(0.1f, 6), Uniform(0.1f, 6)};
                    world.SetHalfExtents(v.id, v.half);
                } else {
                    v.half = Vec2{1, 1} * Uniform(s.minRadius, s.maxRadius * 2);
                    world.SetRadius(v.id, v.half.x);
                }
            }
            if (Chance(0.05f)) {
                v.enabled = !v.enabled;
                world.SetEnabled(v.id, v.enabled);
            }
            if (Chance(0.03f)) {
                v.listening = !v.listening;
                world.SetListening(v.id, v.listening);
            }
            if (s.layerChanges && Chance(0.03f)) {  // pairs that keep colliding on the new layer are not new
                v.layer = RandomLayer();
                world.SetLayer(v.id, v.layer);
            }
            if (Chance(0.02f)) {
                world.Destroy(v.id);
                Add(v.box, v.center, v.half, RandomLayer());  // often the same slot, same place
                model[i] = model.back();
                model.pop_back();
            }
        }
        if (step % 7 == 3) {
            foodMeetsFood = !foodMeetsFood;
            world.SetLayerCollision(kLayerFood, kLayerFood, foodMeetsFood);
        }
        if (step % 5 == 2) CheckQueries(s);  // with changes not yet stepped
        std::vector<ContactPair> begun;
        world.Step(begun);
        auto now = RefPairs();
        std::vector<ContactPair> want;
        std::set<std::uint64_t> heard;
        for (const ModelVolume& v : model)
            if (v.listening) heard.insert((std::uint64_t{v.id.index} << 32) | v.id.generation);
        for (const auto& [ka, kb] : now)
            if (!before.count({ka, kb}) && (heard.count(ka) || heard.count(kb)))
                want.push_back({{static_cast<std::uint32_t>(ka >> 32), static_cast<std::uint32_t>(ka)},
                                {static_cast<std::uint32_t>(kb >> 32), static_cast<std::uint32_t>(kb)}});
        ASSERT_EQ(begun.size(), want.size()) << "step " << step;
        for (std::size_t k = 0; k < want.size(); ++k) {
            ASSERT_EQ(begun[k].a, want[k].a) << "step " << step << " contact " << k;
            ASSERT_EQ(begun[k].b, want[k].b) << "step " << step << " contact " << k;
        }
        before = std::move(now);
        if (step % 5 == 4) CheckQueries(s);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, PhysicsCrossCheck,
    ::testing::Combine(::testing::Values(Scenario{"snake_sized", 300, 15, 0.45f, 0.55f, 0, true, 0.6f, 0},
                      Scenario{"spheres_only", 300, 15, 0.45f, 0.55f, 0, false, 0.6f, 0},
                      // Sizes of one power of two, as a benchmark arena's: slots are binned in groups.
                      Scenario{"one_size_class", 300, 15, 0.5f, 0.6f, 0, false, 0.6f, 0.3f},
                      Scenario{"mixed_sizes", 300, 20, 0.05f, 2.5f, 0, true, 1.0f, 0},
                      Scenario{"strays_far_away", 250, 10, 0.2f, 0.8f, 12, true, 0.8f, 0},
                      Scenario{"mostly_quiet", 300, 15, 0.45f, 0.55f, 0, true, 0.6f, 0.9f},
                      Scenario{"mixed_sizes_mostly_quiet", 300, 20, 0.05f, 2.5f, 0, true, 1.0f, 0.9f},
                      // Listeners of every size meeting quiet and listening volumes of other sizes, as a
                      // match's heads do, with the layers left alone.
                      Scenario{"mixed_sizes_half_quiet_same_layers", 300, 20, 0.05f, 2.5f, 0, false, 1.0f, 0.5f, false},
                      Scenario{"strays_half_quiet", 250, 10, 0.2f, 0.8f, 12, true, 0.8f, 0.5f},
                      // Few volumes over a match-sized field: cells far coarser than the volumes.
                      Scenario{"sparse_arena", 300, 93, 0.45f, 0.55f, 0, true, 0.6f, 0},
                      Scenario{"sparse_arena_mostly_quiet", 300, 93, 0.3f, 1.2f, 0, true, 0.6f, 0.9f}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<CrossCheckParam>& param) {
        return std::string(std::get<0>(param.param).name) + (std::get<1>(param.param) ? "_wide" : "_narrow");
    });

}  // namespace
