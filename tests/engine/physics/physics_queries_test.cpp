#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/physics/broadphase_grid.hpp"
#include "engine/physics/physics_world.hpp"

using namespace engine;
using namespace engine::physics;

namespace {

class PhysicsQueries : public ::testing::Test {
protected:
    VolumeId Sphere(Vec2 c, float r, int layer) {
        VolumeDesc d;
        d.center = c;
        d.radius = r;
        d.layer = layer;
        return world.Create(d);
    }
    VolumeId Box(Vec2 c, Vec2 half, int layer) {
        VolumeDesc d;
        d.shape = Shape::Box;
        d.center = c;
        d.halfExtents = half;
        d.layer = layer;
        return world.Create(d);
    }
    void Step() {
        std::vector<ContactPair> ignored;
        world.Step(ignored);
    }
    std::vector<VolumeId> Overlap(Vec2 c, float r, std::uint32_t mask) const {
        std::vector<VolumeId> out;
        world.OverlapSphere(c, r, mask, out);
        return out;
    }

    World world;
    const std::uint32_t snake = 1u << kLayerSnake, food = 1u << kLayerFood, border = 1u << kLayerBorder;
};

TEST_F(PhysicsQueries, OverlapSphereFiltersByLayerAndSeesCurrentPlaces) {
    VolumeId s1 = Sphere({1, 0}, 0.5f, kLayerSnake);
    VolumeId f1 = Sphere({0, 1}, 0.2f, kLayerFood);
    VolumeId s2 = Sphere({4, 0}, 0.5f, kLayerSnake);
    VolumeId wall = Box({0, -93}, {93, 0.25f}, kLayerBorder);
    // Before any Step, and after one: the same answers.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(Overlap({0, 0}, 1, snake | food), (std::vector<VolumeId>{s1, f1})) << pass;
        EXPECT_EQ(Overlap({0, 0}, 1, food), (std::vector<VolumeId>{f1})) << pass;
        EXPECT_EQ(Overlap({0, 0}, 1, 0), std::vector<VolumeId>{}) << pass;
        EXPECT_EQ(Overlap({50, -92.5f}, 0.5f, kAllLayers), (std::vector<VolumeId>{wall})) << pass;
        Step();
    }
    // Moved, resized, disabled or destroyed since the last Step: answered as things are now.
    world.SetCenter(s2, {0.5f, 0.5f});
    world.SetEnabled(s1, false);
    EXPECT_EQ(Overlap({0, 0}, 1, snake), (std::vector<VolumeId>{s2}));
    EXPECT_EQ(Overlap({0, 0.85f}, 0.1f, food), (std::vector<VolumeId>{f1}));
    world.SetRadius(f1, 0.01f);
    EXPECT_EQ(Overlap({0, 0.85f}, 0.1f, food), std::vector<VolumeId>{});
    world.Destroy(s2);
    VolumeId s3 = Sphere({-0.5f, 0}, 0.5f, kLayerSnake);  // takes s2's slot
    ASSERT_EQ(s3.index, s2.index);
    EXPECT_EQ(Overlap({0, 0}, 1, snake), (std::vector<VolumeId>{s3}));
    Step();
    EXPECT_EQ(Overlap({0, 0}, 1, snake), (std::vector<VolumeId>{s3}));
    EXPECT_EQ(Overlap({0, 0.9f}, 0.1f, food), (std::vector<VolumeId>{f1}));  // 0.1 + 0.01 > 0.1
}

TEST_F(PhysicsQueries, RaycastReportsTheNearestHitOnTheMaskedLayers) {
    VolumeId nearFood = Sphere({2, 0}, 0.5f, kLayerFood);
    VolumeId farSnake = Sphere({5, 0.25f}, 0.5f, kLayerSnake);
    VolumeId wall = Box({9, 0}, {0.25f, 93}, kLayerBorder);
    VolumeId off = Sphere({3.5f, 0}, 0.5f, kLayerSnake);
    world.SetEnabled(off, false);
    Step();

    struct Case { const char* what; Vec2 origin, dir; float maxDistance; std::uint32_t mask; VolumeId expect; float distance; };
    const float snakeEntry = 5.0f - std::sqrt(0.25f - 0.0625f);
    const Case cases[] = {
        {"nearest on any layer", {0, 0}, {1, 0}, 20, kAllLayers, nearFood, 1.5f},
        {"food masked out", {0, 0}, {1, 0}, 20, snake | border, farSnake, snakeEntry},
        {"direction length does not matter", {0, 0}, {7, 0}, 20, snake | border, farSnake, snakeEntry},
        {"box face", {0, 0}, {1, 0}, 20, border, wall, 8.75f},
        {"origin inside hits at zero", {5, 0}, {0, 1}, 20, snake, farSnake, 0},
        {"origin inside a box hits at zero", {9.1f, 50}, {-1, 0}, 20, border, wall, 0},
        {"just short of the hit", {0, 0}, {1, 0}, 1.49f, kAllLayers, VolumeId{}, 0},
        {"exactly at max distance", {0, 0}, {1, 0}, 1.5f, kAllLayers, nearFood, 1.5f},
        {"pointing away", {0, 0}, {-1, 0}, 20, kAllLayers, VolumeId{}, 0},
        {"grazing the top of a sphere", {0, 0.5f}, {1, 0}, 4, food, VolumeId{}, 0},
        {"diagonal onto the wall", {8, -1}, {1, 1}, 20, border, wall, 0.75f * std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        std::optional<RayHit> hit = world.Raycast(c.origin, c.dir, c.maxDistance, c.mask);
        if (!c.expect) {
            EXPECT_FALSE(hit.has_value()) << c.what;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.what;
        EXPECT_EQ(hit->volume, c.expect) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-5f) << c.what;
        Vec2 expectedPoint = c.origin + c.dir.Normalized() * c.distance;
        EXPECT_NEAR(hit->point.x, expectedPoint.x, 1e-5f) << c.what;
        EXPECT_NEAR(hit->point.y, expectedPoint.y, 1e-5f) << c.what;
    }

    // Changes since the Step count at once.
    world.SetEnabled(off, true);
    auto hit = world.Raycast({0, 0}, {1, 0}, 20, snake);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->volume, off);
    world.SetCenter(nearFood, {0.25f, 3});
    hit = world.Raycast({0, 0}, {0, 1}, 20, food);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->volume, nearFood);
    EXPECT_NEAR(hit->distance, 3 - std::sqrt(0.25f - 0.0625f), 1e-5f);
}

TEST(PhysicsRaycastAfterStep, SeesEveryKindOfChangeMadeSinceTheStep) {
    // Right after a Step rays read the grid's own copies of the volumes; every kind of change
    // since must show in what they find. The front sphere is changed, the one behind it tells
    // whether the ray went through.
    struct Case {
        const char* what;
        void (*change)(World&, VolumeId front);
        bool frontHit;
        float distance;
    };
    const Case cases[] = {
        {"nothing changed", [](World&, VolumeId) {}, true, 1.5f},
        {"moved a hair", [](World& w, VolumeId v) { w.SetCenter(v, {2.001f, 0}); }, true, 1.501f},
        {"shrunk", [](World& w, VolumeId v) { w.SetRadius(v, 0.25f); }, true, 1.75f},
        {"moved to another layer", [](World& w, VolumeId v) { w.SetLayer(v, kLayerFood); }, false, 3.5f},
        {"disabled", [](World& w, VolumeId v) { w.SetEnabled(v, false); }, false, 3.5f},
        {"disabled and enabled again",
         [](World& w, VolumeId v) {
             w.SetEnabled(v, false);
             w.SetEnabled(v, true);
         },
         true, 1.5f},
        {"destroyed", [](World& w, VolumeId v) { w.Destroy(v); }, false, 3.5f},
        {"destroyed and its slot reused elsewhere",
         [](World& w, VolumeId v) {
             w.Destroy(v);
             VolumeDesc d;
             d.center = {2, 5};
             d.layer = kLayerSnake;
             w.Create(d);
         },
         false, 3.5f},
    };
    for (const Case& c : cases) {
        World world;
        VolumeDesc d;
        d.layer = kLayerSnake;
        d.center = {2, 0};
        const VolumeId front = world.Create(d);
        d.center = {4, 0};
        const VolumeId back = world.Create(d);
        std::vector<ContactPair> begun;
        world.Step(begun);
        c.change(world, front);
        const std::optional<RayHit> hit = world.Raycast({0, 0}, {1, 0}, 20, 1u << kLayerSnake);
        ASSERT_TRUE(hit.has_value()) << c.what;
        EXPECT_EQ(hit->volume, c.frontHit ? front : back) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-5f) << c.what;
    }
}

TEST_F(PhysicsQueries, RaycastRejectsDegenerateRays) {
    log::SetStderrEnabled(false);
    log::Capture capture;
    Sphere({0, 0}, 1, 0);
    EXPECT_FALSE(world.Raycast({0, 0}, {0, 0}, 5, kAllLayers));
    EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}, -1, kAllLayers));
    EXPECT_FALSE(world.Raycast({0, 0}, {1, 0}, std::nanf(""), kAllLayers));
    EXPECT_TRUE(world.Raycast({-5, 0}, {1, 0}, std::numeric_limits<float>::infinity(), kAllLayers));
    EXPECT_EQ(capture.Lines().size(), 3u);
    log::SetStderrEnabled(true);
}

}  // namespace

TEST_F(PhysicsQueries, AVolumeMovedOntoTheQueriedLayerSinceTheStepIsFoundInALevelThatHeldNone) {
    // At the step the level holds pellets only, which a query for snakes may pass by.
    const VolumeId pellet = Sphere({2, 0}, 0.5f, kLayerFood);
    Sphere({6, 0}, 0.5f, kLayerFood);
    Step();
    world.SetLayer(pellet, kLayerSnake);
    const std::optional<RayHit> hit = world.Raycast({0, 0}, {1, 0}, 20, snake);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->volume, pellet);
    EXPECT_EQ(Overlap({2, 0}, 0.1f, snake), std::vector<VolumeId>{pellet});
}

TEST(PhysicsQueriesBeforeTheStep, FindAVolumeOnTheLayerItHasNow) {
    // Not binned yet, each is answered from the volumes made or changed since the last Step: one
    // that changed layer, and one made in the slot of a volume destroyed since.
    struct Case {
        const char* what;
        bool reuseSlot;
    };
    for (const Case c : {Case{"layer changed", false}, Case{"slot reused", true}}) {
        World world;
        VolumeDesc d;
        d.radius = 0.5f;
        d.layer = kLayerFood;
        d.center = {6, 0};
        const VolumeId pellet = world.Create(d);
        d.center = {3, 0};
        VolumeId volume = world.Create(d);
        if (c.reuseSlot) {
            world.Destroy(volume);
            d.layer = kLayerSnake;
            volume = world.Create(d);
        } else {
            world.SetLayer(volume, kLayerSnake);
        }
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<VolumeId> out;
            world.OverlapSphere({3, 0}, 4, 1u << kLayerSnake, out);
            EXPECT_EQ(out, std::vector<VolumeId>{volume}) << c.what << ", pass " << pass;
            out.clear();
            world.OverlapSphere({3, 0}, 4, 1u << kLayerFood, out);
            EXPECT_EQ(out, std::vector<VolumeId>{pellet}) << c.what << ", pass " << pass;
            const std::optional<RayHit> hit = world.Raycast({-2, 0}, {1, 0}, 20, 1u << kLayerSnake);
            EXPECT_TRUE(hit && hit->volume == volume) << c.what << ", pass " << pass;
            std::vector<ContactPair> ignored;
            world.Step(ignored);
        }
    }
}

namespace {
/// Spheres on the snakes' layer in rows of `columns`, from `origin` on, `spacing` apart, in slot
/// order row by row; with `mixed`, each followed by a tiny one of another size level, so every
/// group of slots mixes levels.
struct Lattice {
    std::vector<VolumeId> ids;
    std::vector<Vec2> centres;
    Lattice(World& world, int count, int columns, Vec2 origin, Vec2 spacing, float radius, bool mixed = false) {
        for (int i = 0; i < count; ++i) {
            VolumeDesc d;
            d.center = origin + Vec2{spacing.x * static_cast<float>(i % columns),
                                     spacing.y * static_cast<float>(i / columns)};
            d.radius = radius;
            d.layer = kLayerSnake;
            ids.push_back(world.Create(d));
            centres.push_back(d.center);
            if (mixed) {
                d.center += Vec2{12, 12};
                d.radius = 0.1f;
                world.Create(d);
            }
        }
    }
};
/// 64 volumes of radius 0.5 on an 8 × 8 lattice over the field: the field's cells come out far
/// larger than the volumes.
Lattice SparseLattice(World& world, bool mixed) {
    return Lattice(world, 64, 8, {-100, -100}, {25.3f, 25.7f}, 0.5f, mixed);
}
}  // namespace

TEST(PhysicsVolumesLeavingTheField, AreFoundWhereTheyGoStepAfterStep) {
    // A volume walking out of the field by one of its sides, a unit a step: each step bins it
    // against the last layout until it leaves that layout's cells, which must then give way to
    // a new one. In groups of one level, and of two levels with tiny volumes between the others.
    const Vec2 ways[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const std::size_t walkers[4] = {31, 24, 59, 3};  // at the middle of the side each leaves by
    for (const bool mixed : {false, true})
        for (const bool wide : {false, true})
            for (int w = 0; w < 4; ++w) {
                detail::PreferWideLanes(wide);
                World world;
                const Lattice lattice = SparseLattice(world, mixed);
                const VolumeId id = lattice.ids[walkers[w]];
                Vec2 walker = lattice.centres[walkers[w]];
                std::vector<ContactPair> ignored;
                world.Step(ignored);
                for (int step = 0; step < 120; ++step) {
                    walker += ways[w];
                    world.SetCenter(id, walker);
                    world.Step(ignored);
                    std::vector<VolumeId> found;
                    world.OverlapSphere(walker, 0.01f, 1u << kLayerSnake, found);
                    ASSERT_EQ(found, std::vector<VolumeId>{id})
                        << (mixed ? "mixed" : "uniform") << ", " << (wide ? "wide" : "narrow") << ", way " << w
                        << ", step " << step;
                }
            }
    detail::PreferWideLanes(true);
}

TEST(PhysicsGrownVolumes, AreFoundAllRoundAfterTheStepWhereTheFieldsCellsAreFarLarger) {
    // Sparse volumes of one size get cells far larger than they are, so growing within those
    // cells keeps the layout; queries must then reach as far as the grown size, across a cell's
    // edge too. Both vector widths bin them, in groups: of those volumes alone, or with tiny
    // volumes of another level between them, so that every group mixes levels.
    for (const bool mixed : {false, true})
        for (const bool wide : {false, true}) {
            detail::PreferWideLanes(wide);
            World world;
            const Lattice lattice = SparseLattice(world, mixed);
            const std::vector<VolumeId>& ids = lattice.ids;
            const std::vector<Vec2>& centres = lattice.centres;
            std::vector<ContactPair> ignored;
            world.Step(ignored);
            for (VolumeId id : ids) world.SetRadius(id, 0.9f);
            world.Step(ignored);
            for (std::size_t i = 0; i < ids.size(); ++i)
                for (int k = 0; k < 16; ++k) {
                    const float angle = static_cast<float>(k) * kPi / 8;
                    const Vec2 probe = centres[i] + Vec2{std::cos(angle), std::sin(angle)} * 0.85f;
                    std::vector<VolumeId> found;
                    world.OverlapSphere(probe, 0.01f, 1u << kLayerSnake, found);
                    ASSERT_EQ(found, std::vector<VolumeId>{ids[i]}) << (mixed ? "mixed" : "uniform") << ", "
                                                                    << (wide ? "wide" : "narrow") << ", volume " << i
                                                                    << ", direction " << k;
                }
        }
    detail::PreferWideLanes(true);
}

TEST(PhysicsQueriesBetweenSteps, FindVolumesMovedSinceTheStepWhereTheyAreNowHoweverManyMoved) {
    // A few moved volumes are searched for on their own while the grid's copies stand for the
    // rest; many moved ones widen the search instead. Either way the queries see the volumes as
    // they are, not as the last Step binned them.
    for (const std::size_t moved : {std::size_t{1}, World::kFewMoved, World::kFewMoved + 9}) {
        SCOPED_TRACE(moved);
        World world;
        Lattice lattice(world, 400, 20, {-20, -20}, {2, 2}, 0.4f);
        const std::vector<VolumeId>& ids = lattice.ids;
        std::vector<Vec2>& centres = lattice.centres;
        std::vector<ContactPair> ignored;
        world.Step(ignored);
        for (std::size_t k = 0; k < moved; ++k) {
            const std::size_t i = (k * 37) % ids.size();
            centres[i] += Vec2{7.3f, -5.1f};  // from its cell to a far one, some into and out of the field
            world.SetCenter(ids[i], centres[i]);
        }
        for (int q = 0; q < 100; ++q) {
            const Vec2 at{-22 + 0.47f * static_cast<float>(q), -22 + 0.43f * static_cast<float>((q * 7) % 100)};
            std::vector<VolumeId> got, want;
            world.OverlapSphere(at, 1.5f, 1u << kLayerSnake, got);
            for (std::size_t i = 0; i < ids.size(); ++i)
                if ((centres[i] - at).SqrMagnitude() < (1.5f + 0.4f) * (1.5f + 0.4f)) want.push_back(ids[i]);
            ASSERT_EQ(got, want) << "overlap at query " << q;

            const Vec2 u = Vec2{std::cos(0.37f * static_cast<float>(q)), std::sin(0.37f * static_cast<float>(q))};
            float bestT = std::numeric_limits<float>::infinity();
            VolumeId best;
            for (std::size_t i = 0; i < ids.size(); ++i) {
                const Vec2 m = at - centres[i];
                const float b = Dot(m, u), c = m.SqrMagnitude() - 0.4f * 0.4f;
                if (c > 0 && b > 0) continue;
                const float disc = b * b - c;
                if (disc < 0) continue;
                const float t = std::max(0.0f, -b - std::sqrt(disc));
                if (t <= 12 && t < bestT) bestT = t, best = ids[i];
            }
            const std::optional<RayHit> hit = world.Raycast(at, u, 12, 1u << kLayerSnake);
            ASSERT_EQ(hit.has_value(), static_cast<bool>(best)) << "ray at query " << q;
            if (hit) {
                EXPECT_EQ(hit->volume, best) << "ray at query " << q;
                EXPECT_NEAR(hit->distance, bestT, 1e-4f) << "ray at query " << q;
            }
        }
    }
}
