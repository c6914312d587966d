#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/physics/physics_world.hpp"

using namespace engine;
using namespace engine::physics;

namespace {

class PhysicsContacts : public ::testing::Test {
protected:
    VolumeId Sphere(Vec2 c, float r = 0.5f, int layer = 0) {
        VolumeDesc d;
        d.center = c;
        d.radius = r;
        d.layer = layer;
        return world.Create(d);
    }
    VolumeId Box(Vec2 c, Vec2 half, int layer = 0) {
        VolumeDesc d;
        d.shape = Shape::Box;
        d.center = c;
        d.halfExtents = half;
        d.layer = layer;
        return world.Create(d);
    }
    /// The contacts one Step begins, as index pairs.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Step() {
        begun.clear();
        world.Step(begun);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
        for (const ContactPair& p : begun) {
            EXPECT_TRUE(world.IsValid(p.a) && world.IsValid(p.b));
            pairs.emplace_back(p.a.index, p.b.index);
        }
        return pairs;
    }
    using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    static Pairs P(std::initializer_list<std::pair<VolumeId, VolumeId>> ids) {
        Pairs out;
        for (auto [a, b] : ids) out.emplace_back(std::min(a.index, b.index), std::max(a.index, b.index));
        return out;
    }

    World world;
    std::vector<ContactPair> begun;
};

TEST_F(PhysicsContacts, FirstContactFiresOnceWhileTheyKeepOverlapping) {
    VolumeId a = Sphere({0, 0});
    VolumeId b = Sphere({0.9f, 0});
    EXPECT_EQ(Step(), P({{a, b}}));
    EXPECT_EQ(Step(), Pairs{});
    world.SetCenter(b, {0.2f, 0.3f});
    world.SetRadius(a, 2);
    EXPECT_EQ(Step(), Pairs{});
}

TEST_F(PhysicsContacts, EachPairOnceLowerIndexFirstSortedWhateverWhoMoved) {
    // Slot reuse hands out indices out of creation order; the report is still sorted by index.
    VolumeId spare = Sphere({50, 50});
    VolumeId a = Sphere({10, 0});
    world.Destroy(spare);
    VolumeId b = Sphere({-10, 0});  // reuses slot 0
    VolumeId c = Sphere({0, 10});
    ASSERT_LT(b.index, a.index);
    EXPECT_EQ(Step(), Pairs{});
    // b moves onto a (a higher index moving onto a lower one and the other way round).
    world.SetCenter(b, {10.5f, 0});
    world.SetCenter(c, {10, 0.5f});
    Pairs expected = P({{b, a}, {b, c}, {a, c}});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Step(), expected);
    ASSERT_EQ(begun.size(), 3u);
    for (const ContactPair& p : begun) EXPECT_LT(p.a.index, p.b.index);
}

TEST_F(PhysicsContacts, TouchingExactlyIsNotOverlapping) {
    // Half sizes are powers of two so the boundary distances are exact in float.
    struct Case { const char* what; bool boxA; Vec2 halfA; bool boxB; Vec2 halfB; Vec2 offset; bool overlap; };
    const Case cases[] = {
        {"spheres touching", false, {0.5f, 0.5f}, false, {0.25f, 0.25f}, {0.75f, 0}, false},
        {"spheres just overlapping", false, {0.5f, 0.5f}, false, {0.25f, 0.25f}, {0.7499f, 0}, true},
        {"sphere on a box face", false, {0.5f, 0.5f}, true, {1, 0.25f}, {0, 0.75f}, false},
        {"sphere into a box face", false, {0.5f, 0.5f}, true, {1, 0.25f}, {0, 0.7499f}, true},
        {"sphere near a box corner, outside", false, {0.5f, 0.5f}, true, {1, 1}, {1.375f, 1.375f}, false},
        {"sphere over a box corner", false, {0.5f, 0.5f}, true, {1, 1}, {1.3f, 1.3f}, true},
        {"point sphere inside a box", false, {0, 0}, true, {1, 1}, {0.5f, 0.5f}, true},
        {"boxes edge to edge", true, {1, 1}, true, {0.5f, 2}, {1.5f, 0}, false},
        {"boxes corner to corner", true, {1, 1}, true, {1, 1}, {2, 2}, false},
        {"boxes overlapping", true, {1, 1}, true, {0.5f, 2}, {1.49f, 2.9f}, true},
    };
    for (const Case& c : cases) {
        World w;
        auto make = [&](bool box, Vec2 half, Vec2 at) {
            VolumeDesc d;
            d.shape = box ? Shape::Box : Shape::Sphere;
            d.center = at;
            d.radius = half.x;
            d.halfExtents = half;
            return w.Create(d);
        };
        make(c.boxA, c.halfA, {3, -2});
        make(c.boxB, c.halfB, Vec2{3, -2} + c.offset);
        std::vector<ContactPair> out;
        w.Step(out);
        EXPECT_EQ(out.size(), c.overlap ? 1u : 0u) << c.what;
    }
}

TEST_F(PhysicsContacts, SeparatingThenTouchingAgainFiresAgain) {
    VolumeId a = Sphere({0, 0});
    VolumeId b = Sphere({0.5f, 0});
    EXPECT_EQ(Step(), P({{a, b}}));
    world.SetCenter(b, {3, 0});
    EXPECT_EQ(Step(), Pairs{});
    world.SetCenter(b, {0.5f, 0});
    EXPECT_EQ(Step(), P({{a, b}}));
}

TEST_F(PhysicsContacts, DisabledVolumeTakesNoPartAndFiresAgainWhenBack) {
    VolumeId a = Sphere({0, 0});
    VolumeId b = Sphere({0.5f, 0});
    VolumeId c = Sphere({-0.4f, 0});
    world.SetEnabled(c, false);
    EXPECT_EQ(Step(), P({{a, b}}));
    EXPECT_EQ(world.EnabledCount(), 2u);
    EXPECT_EQ(world.VolumeCount(), 3u);

    // Off for a Step, then on again.
    world.SetEnabled(b, false);
    EXPECT_EQ(Step(), Pairs{});
    world.SetEnabled(b, true);
    world.SetEnabled(c, true);
    EXPECT_EQ(Step(), P({{a, b}, {a, c}, {b, c}}));

    // Off and on again between two Steps still ends the contact, so it begins anew.
    world.SetEnabled(a, false);
    world.SetEnabled(a, true);
    EXPECT_EQ(Step(), P({{a, b}, {a, c}}));
    EXPECT_EQ(Step(), Pairs{});
}

TEST_F(PhysicsContacts, DestroyedVolumeDropsOutAndItsIdStaysStaleAfterReuse) {
    VolumeId a = Sphere({0, 0});
    VolumeId b = Sphere({0.5f, 0});
    EXPECT_EQ(Step(), P({{a, b}}));
    world.Destroy(a);
    world.Destroy(a);  // stale: ignored
    world.Destroy(VolumeId{});
    EXPECT_FALSE(world.IsValid(a));
    EXPECT_EQ(world.VolumeCount(), 1u);

    // The new volume takes a's slot at a's place: a new contact, not a continued one.
    VolumeDesc d;
    d.center = {0, 0};
    d.userData = 77;
    VolumeId n = world.Create(d);
    ASSERT_EQ(n.index, a.index);
    EXPECT_NE(n, a);
    EXPECT_FALSE(world.IsValid(a));
    EXPECT_EQ(Step(), P({{n, b}}));

    // The stale id reaches nothing of the slot's new occupant.
    world.SetCenter(a, {40, 40});
    world.SetEnabled(a, false);
    world.SetLayer(a, 3);
    EXPECT_EQ(world.GetCenter(n), (Vec2{0, 0}));
    EXPECT_TRUE(world.IsEnabled(n));
    EXPECT_EQ(world.GetLayer(n), 0);
    EXPECT_EQ(world.GetLayer(a), -1);
    EXPECT_EQ(world.GetUserData(n), 77u);
    EXPECT_EQ(world.GetUserData(a), 0u);
    EXPECT_FALSE(static_cast<bool>(VolumeId{}));
    EXPECT_TRUE(static_cast<bool>(n));  // index 0 is fine: generations start at 1
    EXPECT_EQ(Step(), Pairs{});
}

TEST_F(PhysicsContacts, DestroyingWhileGoingThroughTheContactsIsSafe) {
    std::vector<VolumeId> ids;
    for (int i = 0; i < 6; ++i) ids.push_back(Sphere({0.1f * static_cast<float>(i), 0}));
    begun.clear();
    world.Step(begun);
    ASSERT_EQ(begun.size(), 15u);
    for (const ContactPair& p : begun) {
        world.Destroy(p.a);
        world.Destroy(p.b);
    }
    EXPECT_EQ(world.VolumeCount(), 0u);
    VolumeId again = Sphere({0, 0});
    Sphere({0.2f, 0});
    EXPECT_EQ(Step().size(), 1u);
    EXPECT_TRUE(world.IsValid(again));
}

TEST_F(PhysicsContacts, CrowdedCellReportsEveryPairOnce) {
    // Everything dropped on one spot (a burst of pellets): one cell holds them all.
    constexpr int kCount = 400;
    for (int i = 0; i < kCount; ++i)
        Sphere({0.001f * static_cast<float>(i % 20), 0.001f * static_cast<float>(i / 20)});
    Pairs pairs = Step();
    EXPECT_EQ(pairs.size(), std::size_t{kCount} * (kCount - 1) / 2);
    EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end()));
    EXPECT_EQ(std::adjacent_find(pairs.begin(), pairs.end()), pairs.end());
    EXPECT_EQ(Step(), Pairs{});
}

TEST_F(PhysicsContacts, TriggersAreDiscreteAFastMoverCanPassAThinWall) {
    // The border is four thin boxes. A pellet that steps clean across one between two Steps is
    // never reported; only where it is at a Step counts.
    VolumeId wall = Box({0, 0}, {0.05f, 93});
    VolumeId mover = Sphere({-3, 0}, 0.25f);
    EXPECT_EQ(Step(), Pairs{});
    world.SetCenter(mover, {3, 0});
    EXPECT_EQ(Step(), Pairs{});
    world.SetCenter(mover, {-0.2f, 40});
    EXPECT_EQ(Step(), P({{wall, mover}}));
}

TEST_F(PhysicsContacts, LayerCollisionMatrixFiltersContacts) {
    VolumeId snake = Sphere({0, 0}, 0.5f, kLayerSnake);
    VolumeId food = Sphere({0.5f, 0}, 0.5f, kLayerFood);
    VolumeId food2 = Sphere({0.25f, 0.25f}, 0.5f, kLayerFood);
    world.SetLayerCollision(kLayerFood, kLayerSnake, false);  // symmetric
    EXPECT_FALSE(world.GetLayerCollision(kLayerSnake, kLayerFood));
    EXPECT_EQ(Step(), P({{food, food2}}));
    world.SetLayerCollision(kLayerSnake, kLayerFood, true);
    EXPECT_EQ(Step(), P({{snake, food}, {snake, food2}}));
    world.SetLayerCollision(kLayerFood, kLayerFood, false);
    EXPECT_EQ(Step(), Pairs{});
    world.SetLayer(food2, kLayerBooster);
    EXPECT_EQ(Step(), P({{food, food2}}));  // now Food against Booster
}

TEST_F(PhysicsContacts, BadValuesAreLoggedAndChangeNothing) {
    log::SetStderrEnabled(false);
    log::Capture capture;
    VolumeId a = Sphere({1, 1});
    // Either coordinate, NaN or infinite of either sign.
    const float inf = std::numeric_limits<float>::infinity();
    for (Vec2 badCenter : {Vec2{std::nanf(""), 0}, Vec2{0, std::nanf("")}, Vec2{inf, 0}, Vec2{0, -inf}}) {
        world.SetCenter(a, badCenter);
        EXPECT_EQ(world.GetCenter(a), (Vec2{1, 1})) << badCenter.x << ", " << badCenter.y;
    }
    world.SetRadius(a, -1);
    world.SetLayer(a, 32);
    world.SetLayerCollision(-1, 0, false);
    EXPECT_EQ(world.GetCenter(a), (Vec2{1, 1}));
    EXPECT_EQ(world.GetRadius(a), 0.5f);
    EXPECT_EQ(world.GetLayer(a), 0);
    VolumeDesc bad;
    bad.layer = 40;
    bad.radius = -2;
    VolumeId b = world.Create(bad);
    EXPECT_TRUE(world.IsValid(b));
    EXPECT_EQ(world.GetLayer(b), 0);
    EXPECT_EQ(world.GetRadius(b), 0.0f);
    EXPECT_EQ(capture.Lines().size(), 9u);
    // The largest finite values are centres like any other.
    const float most = std::numeric_limits<float>::max();
    world.SetCenter(b, {most, -most});
    EXPECT_EQ(world.GetCenter(b), (Vec2{most, -most}));
    EXPECT_EQ(capture.Lines().size(), 9u);
    log::SetStderrEnabled(true);
}

}  // namespace

TEST_F(PhysicsContacts, VolumesThatGrowPastTheirCellsStillMeet) {
    // One level of unit spheres beside the far coarser level of a border box, as in a match.
    Box({0, 0}, {60, 0.5f}, 1);
    std::vector<VolumeId> spheres;
    for (int i = 0; i < 30; ++i)
        spheres.push_back(Sphere({static_cast<float>(i % 6) * 3.0f, static_cast<float>(i / 6) * 3.0f + 5}));
    Step();
    // Two of them grow within their size class and now overlap across a cell between them.
    VolumeId a = spheres[0], b = spheres[1];
    world.SetCenter(a, {0.1f, 5.1f});
    world.SetCenter(b, {2.0f, 5.1f});
    world.SetRadius(a, 0.99f);
    world.SetRadius(b, 0.99f);
    EXPECT_EQ(Step(), P({{a, b}}));
}
