// Placements kept in an owner's arrays: a tracked transform reads and writes its entry, work the
// owner put off is done before any look, and what the track cannot keep true is handed back.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_system.hpp"

using namespace engine;

namespace {

/// Moves every entry by `step` in x, put off until something looks.
class ShiftingTrack final : public PlacementTrack {
public:
    static inline ShiftingTrack* waiting = nullptr;
    float step = 0;
    int lost = 0;
    void Shift(float by) {
        step = by;
        waiting = this;
        PutOff([] {
            for (Placement& p : waiting->placements) p.position.x += waiting->step;
            waiting->Changed();
            waiting->Settled();
        });
    }

private:
    void Lost(std::uint32_t) override { ++lost; }
};

class PlacementTrackTest : public ::testing::Test {
protected:
    Runtime rt;
    ShiftingTrack track;
    GameObject& Tracked(Vec3 at) {
        GameObject& o = rt.CreateObject("part");
        o.transform().SetLocalPosition(at);
        track.placements.emplace_back();
        EXPECT_TRUE(o.transform().Track(track, static_cast<std::uint32_t>(track.placements.size() - 1)));
        return o;
    }
    void TearDown() override {
        PlacementTrack::SettlePending();
        ShiftingTrack::waiting = nullptr;
    }
};

TEST_F(PlacementTrackTest, ReadsAndWritesGoThroughTheEntryAndPutOffWorkIsDoneFirst) {
    GameObject& a = Tracked({1, 2, 3});
    GameObject& b = Tracked({4, 5, 6});
    EXPECT_EQ(track.placements[1].position, (Vec3{4, 5, 6})) << "the entry takes the placement";
    b.transform().SetLocalScale({2, 2, 2});
    EXPECT_EQ(track.placements[1].scale, (Vec3{2, 2, 2}));

    const std::uint64_t before = Transform::GlobalVersion();
    track.Shift(10);
    EXPECT_EQ(a.transform().position(), (Vec3{11, 2, 3})) << "the put-off step happens before the look";
    EXPECT_EQ(b.transform().localPosition(), (Vec3{14, 5, 6}));
    EXPECT_NE(Transform::GlobalVersion(), before);

    // A write keeps the rest of the placement as the entry had it.
    track.Shift(1);
    a.transform().SetLocalRotation(Quat::FromZ(90));
    EXPECT_EQ(track.placements[0].position, (Vec3{12, 2, 3}));
    EXPECT_EQ(track.placements[0].rotation, Quat::FromZ(90));

    b.transform().Untrack();
    track.placements[1].position = {};
    track.Changed();
    EXPECT_EQ(b.transform().position(), (Vec3{15, 5, 6})) << "untracked: its own placement again";
    EXPECT_EQ(b.transform().localScale(), (Vec3{2, 2, 2}));
    a.transform().Untrack();
}

TEST_F(PlacementTrackTest, WhatTheTrackCannotKeepTrueIsHandedBack) {
    GameObject& holder = rt.CreateObject("holder");
    GameObject& part = rt.CreateObject("part", holder.handle());
    track.placements.resize(4);
    ASSERT_TRUE(part.transform().Track(track, 0));

    // Moving the identity parent: the entry is no longer the world placement.
    holder.transform().SetLocalPosition({0, 1, 0});
    EXPECT_EQ(track.lost, 1);
    EXPECT_FALSE(part.transform().tracked());
    EXPECT_FALSE(part.transform().Track(track, 0)) << "not under a parent that is not the identity";

    holder.transform().SetLocalPosition({});
    ASSERT_TRUE(part.transform().Track(track, 0));
    rt.CreateObject("child", part.handle());  // a tracked placement tells no children
    EXPECT_EQ(track.lost, 2);
    EXPECT_FALSE(part.transform().tracked());
    EXPECT_FALSE(part.transform().Track(track, 0)) << "not with children";

    GameObject& loose = rt.CreateObject("loose");
    ASSERT_TRUE(loose.transform().Track(track, 1));
    loose.transform().SetParent(holder.handle());
    EXPECT_EQ(track.lost, 3);
    EXPECT_FALSE(loose.transform().tracked());
}

TEST_F(PlacementTrackTest, ASphereOfATrackedObjectIsSyncedFromTheArrays) {
    GameObject& o = rt.CreateObject("ball");
    auto& sphere = o.AddComponent<SphereCollider>(0.5f);
    o.transform().SetLocalPosition({3, 0, 0});
    track.placements.emplace_back();
    ASSERT_TRUE(o.transform().Track(track, 0));
    track.Shift(2);
    track.placements[0].scale = {3, 1, 1};
    rt.physics().SyncTransforms();
    EXPECT_EQ(rt.physics().world().GetCenter(sphere.volume()), (Vec2{5, 0}));
    EXPECT_FLOAT_EQ(rt.physics().world().GetRadius(sphere.volume()), 1.5f);
    o.SetLayer(9);  // read from the physics' own copy, not from the object
    track.Shift(1);
    rt.physics().SyncTransforms();
    EXPECT_EQ(rt.physics().world().GetLayer(sphere.volume()), 9);
    o.transform().Untrack();
    o.transform().SetLocalPosition({-1, 0, 0});
    rt.physics().SyncTransforms();
    EXPECT_EQ(rt.physics().world().GetCenter(sphere.volume()), (Vec2{-1, 0})) << "from the object again";
}

// Every sphere of a tracked object follows its entry with its own radius, a second one on the
// same object too, until the object lets go; a track let go of entirely is not read again.
TEST_F(PlacementTrackTest, EverySphereOfATrackedObjectFollowsItsEntryUntilLetGo) {
    GameObject& a = Tracked({1, 0, 0});
    GameObject& b = Tracked({2, 0, 0});
    auto& small = a.AddComponent<SphereCollider>(0.25f);
    auto& large = a.AddComponent<SphereCollider>(0.75f);
    auto& other = b.AddComponent<SphereCollider>(0.5f);
    const physics::World& world = rt.physics().world();
    track.Shift(3);
    rt.physics().SyncTransforms();
    EXPECT_EQ(world.GetCenter(small.volume()), (Vec2{4, 0}));
    EXPECT_EQ(world.GetCenter(large.volume()), (Vec2{4, 0}));
    EXPECT_EQ(world.GetCenter(other.volume()), (Vec2{5, 0}));
    small.SetRadius(0.3f);
    track.placements[0].scale = {2, 2, 1};
    track.Shift(1);
    rt.physics().SyncTransforms();
    EXPECT_FLOAT_EQ(world.GetRadius(small.volume()), 0.6f);
    EXPECT_FLOAT_EQ(world.GetRadius(large.volume()), 1.5f);
    EXPECT_FLOAT_EQ(world.GetRadius(other.volume()), 0.5f);

    a.transform().Untrack();
    a.transform().SetLocalPosition({-1, 0, 0});
    track.Shift(1);
    rt.physics().SyncTransforms();
    EXPECT_EQ(world.GetCenter(small.volume()), (Vec2{-1, 0}));
    EXPECT_EQ(world.GetCenter(large.volume()), (Vec2{-1, 0}));
    EXPECT_EQ(world.GetCenter(other.volume()), (Vec2{7, 0}));

    {
        auto gone = std::make_unique<ShiftingTrack>();
        GameObject& c = rt.CreateObject("c");
        c.AddComponent<SphereCollider>(0.5f);
        gone->placements.emplace_back();
        ASSERT_TRUE(c.transform().Track(*gone, 0));
        rt.physics().SyncTransforms();
        c.transform().Untrack();
    }
    track.Shift(1);
    rt.physics().SyncTransforms();  // the sanitizers would catch a read of the track that is gone
    EXPECT_EQ(world.GetCenter(other.volume()), (Vec2{8, 0}));
}

}  // namespace
