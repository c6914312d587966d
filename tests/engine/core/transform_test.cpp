// World placement through parents: every change up the hierarchy shows in a child's world values,
// including the shortcuts taken while all parents are the identity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"

using namespace engine;

namespace {

void ExpectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST(Transform, ChildFollowsEveryChangeAboveIt) {
    Runtime rt;
    GameObject& top = rt.CreateObject("top");
    GameObject& holder = rt.CreateObject("holder", top.handle());
    GameObject& child = rt.CreateObject("child", holder.handle());
    child.transform().SetLocalPosition({1, 0, 0});
    ExpectNear(child.transform().position(), {1, 0, 0});  // both parents are the identity

    top.transform().SetLocalPosition({0, 5, 0});  // two levels up
    ExpectNear(child.transform().position(), {1, 5, 0});

    holder.transform().SetLocalEulerZ(90);
    ExpectNear(child.transform().position(), {0, 6, 0});
    child.transform().SetPosition({2, 5, 0});
    ExpectNear(child.transform().localPosition(), {0, -2, 0});

    top.transform().SetLocalPosition({});
    holder.transform().SetLocalEulerZ(0);  // the identity again: world and local coincide
    ExpectNear(child.transform().position(), {0, -2, 0});

    GameObject& mover = rt.CreateObject("mover");
    mover.transform().SetLocalPosition({10, 0, 0});
    child.transform().SetParent(mover.handle(), false);
    ExpectNear(child.transform().position(), {10, -2, 0});
}

TEST(Transform, ASubtreeMovedUnderAnotherParentPlacesEveryLevelOfIt) {
    Runtime rt;
    GameObject& holder = rt.CreateObject("holder");
    GameObject& child = rt.CreateObject("child", holder.handle());
    GameObject& grandchild = rt.CreateObject("grandchild", child.handle());
    grandchild.transform().SetLocalPosition({1, 0, 0});
    ExpectNear(grandchild.transform().position(), {1, 0, 0});  // all the identity above it

    GameObject& mover = rt.CreateObject("mover");
    mover.transform().SetLocalPosition({10, 0, 0});
    holder.transform().SetParent(mover.handle(), false);
    ExpectNear(grandchild.transform().position(), {11, 0, 0});

    // An unrelated object coming and going leaves the cached answers as they are, and right.
    rt.Destroy(rt.CreateObject("passer-by", rt.CreateObject("passer-by's parent").handle()).handle());
    rt.Frame(1.0f / 60);
    ExpectNear(grandchild.transform().position(), {11, 0, 0});
    mover.transform().SetLocalPosition({});  // the identity again, three levels up
    ExpectNear(grandchild.transform().position(), {1, 0, 0});
}

TEST(Transform, AParentThatMovedWhileItHadNoChildrenPlacesItsNextChild) {
    Runtime rt;
    GameObject& parent = rt.CreateObject("parent");
    GameObject& first = rt.CreateObject("first", parent.handle());
    ExpectNear(first.transform().position(), {0, 0, 0});
    first.transform().SetParent({}, true);
    parent.transform().SetLocalPosition({7, 0, 0});  // childless now
    GameObject& next = rt.CreateObject("next", parent.handle());
    next.transform().SetLocalPosition({1, 0, 0});
    ExpectNear(next.transform().position(), {8, 0, 0});
}

TEST(Transform, ChildOfADestroyedParentPlacesItselfAlone) {
    Runtime rt;
    GameObject& parent = rt.CreateObject("parent");
    parent.transform().SetLocalPosition({3, 3, 0});
    GameObject& child = rt.CreateObject("child", parent.handle());
    child.transform().SetLocalPosition({1, 0, 0});
    ExpectNear(child.transform().position(), {4, 3, 0});
    child.transform().SetParent({}, true);
    rt.Destroy(parent.handle());
    rt.Frame(1.0f / 60);
    ExpectNear(child.transform().position(), {4, 3, 0});
    child.transform().SetRotation(Quat::FromZ(30));
    EXPECT_NEAR(child.transform().eulerZ(), 30, 1e-3f);
}

TEST(Transform, ChildrenLeavingFromAnyPlaceLeaveTheOthersInOrder) {
    Runtime rt;
    GameObject& holder = rt.CreateObject("holder");
    std::vector<ObjectHandle> kids;
    for (const char* name : {"a", "b", "c", "d", "e"}) kids.push_back(rt.CreateObject(name, holder.handle()).handle());
    auto names = [&] {
        std::string out;
        for (const ObjectHandle& h : holder.transform().children()) out += h.Get() ? h.Get()->name : "(gone)";
        return out;
    };
    kids[1].Get()->transform().SetParent({});  // from the middle
    EXPECT_EQ(names(), "acde");
    GameObject& other = rt.CreateObject("other holder");
    ObjectHandle x = rt.CreateObject("x", other.handle()).handle();
    ObjectHandle y = rt.CreateObject("y", other.handle()).handle();
    rt.Destroy(kids[4]);  // from the back, as a shed tail goes
    rt.Destroy(y);        // the same frame, from another parent
    rt.Destroy(kids[0]);  // from the front
    rt.Frame(1.0f / 60);
    EXPECT_EQ(names(), "cd");
    ASSERT_EQ(other.transform().children().size(), 1u);
    EXPECT_EQ(other.transform().children().front(), x);
    kids[1].Get()->transform().SetParent(holder.handle());
    EXPECT_EQ(names(), "cdb");
}

}  // namespace

// A blend handed over unnormalised comes out a unit rotation, wherever the object hangs.
TEST(Transform, APlacementThatNormalisesStoresAUnitRotationUnderAnyParent) {
    Runtime rt;
    GameObject& turned = rt.CreateObject("turned");
    turned.transform().SetLocalPosition({5, 0, 0});
    turned.transform().SetLocalEulerZ(90);
    struct Case {
        const char* name;
        ObjectHandle parent;
    };
    const Case cases[] = {{"root", {}},
                          {"under the identity", rt.CreateObject("holder").handle()},
                          {"under a turned parent", turned.handle()}};
    const Quat q = Quat::FromZ(40);
    const Quat twice{2 * q.x, 2 * q.y, 2 * q.z, 2 * q.w};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = rt.CreateObject(c.name, c.parent).transform();
        t.SetPositionAndRotationNormalizing({1, 2, 0}, twice);
        ExpectNear(t.position(), {1, 2, 0});
        EXPECT_NEAR(t.eulerZ(), 40, 1e-3f);
        const Quat local = t.localRotation();
        EXPECT_NEAR(local.x * local.x + local.y * local.y + local.z * local.z + local.w * local.w, 1, 1e-5f);
    }
}

// A placement far below that was read once (and so cached whether its parents are all the
// identity) follows every later change above it, however many levels up, whichever level asks.
TEST(Transform, ADeepPartThatReadItsPlacementFollowsEveryChangeAbove) {
    engine::Runtime rt;
    engine::GameObject& root = rt.CreateObject("root");
    engine::GameObject& body = rt.CreateObject("body", root.handle());
    engine::GameObject& shape = rt.CreateObject("shape", body.handle());
    shape.transform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(shape.transform().position(), (engine::Vec3{1, 0, 0}));  // all identity above: cached
    root.transform().SetPosition({5, 0, 0});
    EXPECT_EQ(shape.transform().position(), (engine::Vec3{6, 0, 0}));
    root.transform().SetPosition({0, 0, 0});
    EXPECT_EQ(shape.transform().position(), (engine::Vec3{1, 0, 0}));
    body.transform().SetLocalScale({2, 2, 1});
    EXPECT_EQ(shape.transform().position(), (engine::Vec3{2, 0, 0}));
    body.transform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(shape.transform().position(), (engine::Vec3{1, 0, 0}));
    // Only the middle asked since: the root's move must still reach the part below it.
    (void)body.transform().position();
    root.transform().SetPosition({0, 3, 0});
    EXPECT_EQ(shape.transform().position(), (engine::Vec3{1, 3, 0}));
    engine::GameObject& other = rt.CreateObject("other");
    other.transform().SetPosition({0, 0, 7});
    body.transform().SetParent(other.handle(), false);
    EXPECT_EQ(shape.transform().position(), (engine::Vec3{1, 0, 7}));
    root.transform().SetPosition({0, 0, 0});
    other.transform().SetPosition({0, 0, 0});
    EXPECT_EQ(shape.transform().position(), (engine::Vec3{1, 0, 0}));
}
