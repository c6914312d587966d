#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/physics_system.hpp"
#include "support/recorder.hpp"

using namespace engine;
using testing_support::kFrame;

namespace {

class ContactLog : public Component {
public:
    std::vector<std::string> touched;
    void OnTriggerEnter(Collider& other) override { touched.push_back(other.gameObject().name); }
};

struct ContactTest : ::testing::Test {
    Runtime rt;
    GameObject& Ball(const char* name, Vec3 at, float radius, int layer = 0) {
        GameObject& o = rt.CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(at);
        o.AddComponent<SphereCollider>(radius);
        o.AddComponent<ContactLog>();
        return o;
    }
    static ContactLog& LogOf(GameObject& o) { return *o.GetComponent<ContactLog>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(kFrame);
    }
};

}  // namespace

TEST_F(ContactTest, FirstContactReachesBothSidesOnceUntilTheyPart) {
    GameObject& a = Ball("a", {0, 0, 0}, 0.5f);
    GameObject& b = Ball("b", {0.8f, 0, 0}, 0.5f);
    Frames(10);
    EXPECT_EQ(LogOf(a).touched, (std::vector<std::string>{"b"}));
    EXPECT_EQ(LogOf(b).touched, (std::vector<std::string>{"a"}));
    b.transform().SetPosition({5, 0, 0});
    Frames(3);
    b.transform().SetPosition({0.5f, 0, 0});
    Frames(3);
    EXPECT_EQ(LogOf(a).touched.size(), 2u);
}

TEST_F(ContactTest, ScaleGrowsTheVolumeAndASwitchedOffVolumeTouchesNothing) {
    GameObject& a = Ball("a", {0, 0, 0}, 0.5f);
    GameObject& b = Ball("b", {2, 0, 0}, 0.5f);
    Frames(2);
    EXPECT_TRUE(LogOf(a).touched.empty());
    b.GetComponent<SphereCollider>()->SetEnabled(false);
    b.transform().SetLocalScale({4, 4, 1});  // radius 2 reaches a
    Frames(2);
    EXPECT_TRUE(LogOf(a).touched.empty());
    b.GetComponent<SphereCollider>()->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(LogOf(a).touched, (std::vector<std::string>{"b"}));
}

TEST_F(ContactTest, AnOffsetVolumeSitsAtItsOffsetTurnedAndScaledWithItsObject) {
    // Offset one unit along the object's x, which is turned a quarter and doubled: the volume
    // (of radius 0.5 · 2) sits two units up, and nothing is left at the object itself.
    GameObject& a = Ball("a", {5, 5, 0}, 0.5f);
    a.GetComponent<SphereCollider>()->SetCenter({1, 0, 0});
    a.transform().SetEulerZ(90);
    a.transform().SetLocalScale({2, 2, 1});
    Ball("b", {5, 8.5f, 0}, 0.6f);  // 1.5 from the volume, 3.5 from the object
    Frames(2);
    EXPECT_EQ(LogOf(a).touched, (std::vector<std::string>{"b"}));
    const auto at = [](Vec2 p) { return Physics::OverlapSphere(p, 0.05f, ~0u).size(); };
    EXPECT_EQ(at({5, 7}), 1u);
    EXPECT_EQ(at({5, 5}), 0u);
    a.GetComponent<SphereCollider>()->SetCenter({});
    Frames(1);
    EXPECT_EQ(at({5, 5}), 1u);
    EXPECT_EQ(at({5, 7}), 0u);
}

TEST_F(ContactTest, QueriesSeeMovesMadeThisFrameAndFilterByLayer) {
    const int snake = physics::LayerFromName("Snake");
    ASSERT_EQ(snake, 8);
    Ball("food", {3, 0, 0}, 0.5f, physics::LayerFromName("Food"));
    GameObject& body = Ball("body", {20, 0, 0}, 0.5f, snake);
    Frames(1);
    body.transform().SetPosition({6, 0, 0});  // moved after the last fixed step
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0}, {1, 0}, 10, 1u << snake, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "body");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    auto found = Physics::OverlapSphere({3, 0}, 1, physics::LayerMask({"Food"}));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject().name, "food");
    EXPECT_TRUE(Physics::OverlapSphere({3, 0}, 1, 1u << snake).empty());
}

// The physics keeps a copy of each object's layer: a move to another layer reaches the volume,
// whether its collider is on at the time or switched on afterwards.
TEST_F(ContactTest, AVolumeFollowsItsObjectToAnotherLayer) {
    const int food = physics::LayerFromName("Food"), snake = physics::LayerFromName("Snake");
    GameObject& a = Ball("a", {0, 0, 0}, 0.5f, food);
    GameObject& b = Ball("b", {5, 0, 0}, 0.5f, food);
    Frames(1);
    const auto onSnake = [&](Vec2 p) { return Physics::OverlapSphere(p, 0.1f, 1u << snake).size(); };
    EXPECT_EQ(onSnake({0, 0}), 0u);
    a.SetLayer(snake);
    b.GetComponent<SphereCollider>()->SetEnabled(false);
    b.SetLayer(snake);
    Frames(1);
    EXPECT_EQ(onSnake({0, 0}), 1u);
    EXPECT_EQ(onSnake({5, 0}), 0u) << "switched off";
    b.GetComponent<SphereCollider>()->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(onSnake({5, 0}), 1u);
    a.SetLayer(food);
    Frames(1);
    EXPECT_EQ(onSnake({0, 0}), 0u);
    EXPECT_EQ(rt.physics().world().GetLayer(a.GetComponent<SphereCollider>()->volume()), food);
}

TEST_F(ContactTest, DestroyingAToucherInsideItsHandlerIsSafe) {
    class Eater : public Component {
    public:
        void OnTriggerEnter(Collider& other) override { gameObject().runtime().Destroy(other.objectHandle()); }
    };
    GameObject& a = rt.CreateObject("eater");
    a.AddComponent<SphereCollider>(1.0f);
    a.AddComponent<Eater>();
    for (int i = 0; i < 20; ++i) Ball("pellet", {0.1f * static_cast<float>(i), 0, 0}, 0.3f);
    Frames(3);
    // Pellets closer than 1.3 (radii 1 + 0.3) are eaten: x = 0.0 .. 1.2, thirteen of them.
    EXPECT_EQ(rt.ObjectCount(), 1u + 20u - 13u);
}

TEST_F(ContactTest, ARadiusOrOffsetChangedAfterEnablingHoldsAtEveryLaterStep) {
    GameObject& a = Ball("a", {0, 0, 0}, 0.5f);
    GameObject& b = Ball("b", {3, 0, 0}, 0.5f);
    Frames(2);
    EXPECT_TRUE(LogOf(a).touched.empty());
    a.GetComponent<SphereCollider>()->SetRadius(2.6f);  // now reaches b
    a.transform().SetPosition({0, 0.001f, 0});          // and moves, so every step syncs again
    Frames(3);
    EXPECT_EQ(LogOf(a).touched, (std::vector<std::string>{"b"}));
    EXPECT_EQ(Physics::OverlapSphere({2.2f, 0}, 0.05f, ~0u).size(), 1u);
    a.GetComponent<SphereCollider>()->SetCenter({-4, 0, 0});  // away from b
    b.transform().SetPosition({3, 0.001f, 0});
    Frames(3);
    EXPECT_EQ(Physics::OverlapSphere({2.2f, 0}, 0.05f, ~0u).size(), 0u);
    EXPECT_EQ(Physics::OverlapSphere({-4, 0}, 0.05f, ~0u).size(), 1u);
}

// A template built switched off and switched on later (a stock of pellets): each of its volumes
// is made once, where its object is and as large as its scale makes it, and keeps its size
// through resizes made while it is on or off and through switching off and on again.
TEST_F(ContactTest, AVolumeSwitchedOnLaterIsMadeOnceWhereItsObjectIsAndKeepsItsSize) {
    Prefab pellet{"Pellet", [](GameObject& root) {
                      root.AddComponent<SphereCollider>(0.25f);
                      GameObject& glow = root.runtime().CreateObject("Glow", root.handle());
                      glow.transform().SetLocalPosition({4, 0, 0});
                      glow.transform().SetLocalScale({2, 2, 1});
                      glow.AddComponent<SphereCollider>(0.5f);
                      root.SetActive(false);
                  }};
    GameObject& p = *rt.Instantiate(pellet, {0, 0, 0}, Quat::Identity()).Get();
    EXPECT_EQ(rt.physics().ColliderCount(), 0u);
    p.transform().SetPosition({10, 0, 0});
    p.SetActive(true);
    EXPECT_EQ(rt.physics().ColliderCount(), 2u);
    EXPECT_EQ(rt.physics().world().VolumeCount(), 2u);
    auto* own = p.GetComponent<SphereCollider>();
    auto* glow = p.transform().GetChild(0)->GetComponent<SphereCollider>();
    EXPECT_EQ(rt.physics().world().GetCenter(own->volume()), (Vec2{10, 0}));
    EXPECT_EQ(rt.physics().world().GetCenter(glow->volume()), (Vec2{14, 0}));
    EXPECT_FLOAT_EQ(rt.physics().world().GetRadius(glow->volume()), 1.0f);
    own->SetRadius(own->radius() * 1.5f);  // as a pellet sets itself up, twice
    own->SetRadius(own->radius() * 1.5f);
    Frames(1);
    EXPECT_EQ(Physics::OverlapSphere({10.55f, 0}, 0.01f, ~0u).size(), 1u);  // within 0.5625
    p.SetActive(false);
    own->SetRadius(0.1f);  // while off
    p.SetActive(true);
    Frames(1);
    EXPECT_EQ(rt.physics().world().VolumeCount(), 2u);
    EXPECT_FLOAT_EQ(rt.physics().world().GetRadius(own->volume()), 0.1f);
    EXPECT_TRUE(Physics::OverlapSphere({10.3f, 0}, 0.01f, ~0u).empty());
}
