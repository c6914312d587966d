// The segments held in their snakes' chains: a step put off is taken, bit for bit as each segment
// would take it on its own, before anything looks (a transform, the physics, the body's renderer),
// and many snakes stepped together come out exactly as each stepped alone.
#include <functional>

#include "bots/bot_controller.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_system.hpp"
#include "match/bodypart_controller.hpp"
#include "match/chain_lane.hpp"
#include "support/match_fixture.hpp"

using namespace Zendrik;
using testing_support::MatchFixture;

namespace {

struct Placement {
    engine::Vec3 position;
    engine::Quat rotation;
    float velX, velY;
    bool operator==(const Placement&) const = default;
};
using Body = std::vector<Placement>;

Body BodyOf(Snake& s) {
    s.HandBackSegments();
    Body b;
    for (const engine::ObjectHandle& h : s.bodyParts) {
        const auto* bc = h->GetComponent<BodypartController>();
        b.push_back({h->transform().localPosition(), h->transform().localRotation(), bc->velX, bc->velY});
    }
    return b;
}

void Restore(Snake& s, const Body& b) {
    s.HandBackSegments();
    for (std::size_t i = 0; i < b.size(); ++i) {
        engine::GameObject& part = *s.bodyParts[i];
        part.transform().SetLocalPosition(b[i].position);
        part.transform().SetLocalRotation(b[i].rotation);
        auto* bc = part.GetComponent<BodypartController>();
        bc->velX = b[i].velX;
        bc->velY = b[i].velY;
    }
}

/// The frame's step taken segment by segment on the objects, head to tail.
Body StepAlone(Snake& s) {
    s.HandBackSegments();
    for (const engine::ObjectHandle& h : s.bodyParts) {
        auto* bc = h->GetComponent<BodypartController>();
        if (bc->Follows()) bc->SmoothFollow();
    }
    return BodyOf(s);
}

std::vector<Snake*> Snakes(engine::Runtime& rt) {
    std::vector<Snake*> out;
    for (Snake* s : rt.FindObjectsOfType<Snake>())
        if (s->GetBodypartsCount() > 0) out.push_back(s);
    return out;
}

class SegmentChainTest : public MatchFixture {
protected:
    /// A match of the player and its bots with the bodies grown and held in their chains.
    void StartGrown() {
        StartMatch(1, 5);
        Frames(90);
        for (Snake* s : Snakes(*runtime)) s->AddBodypart(12);
        Frames(20);
    }
};

TEST_F(SegmentChainTest, AStepPutOffIsTakenBeforeEachKindOfLook) {
    StartGrown();
    PlayerController* p = Player();
    ASSERT_NE(p, nullptr);
    ASSERT_GE(p->GetBodypartsCount(), 10);
    p->transform().SetPosition({2, 3, 0});  // far to go for every segment
    const Body before = BodyOf(*p);
    const Body alone = StepAlone(*p);
    ASSERT_NE(alone, before);
    const std::size_t middle = before.size() / 2;

    const struct {
        const char* look;
        std::function<engine::Vec3()> at;  // the middle segment's position as that look sees it
    } looks[] = {
        {"its transform", [&] { return p->bodyParts[middle]->transform().position(); }},
        {"the body's positions",
         [&] {
             std::vector<engine::Vec3> all;
             p->SegmentPositions(all);
             return all[middle];
         }},
        {"the physics",
         [&] {
             runtime->physics().SyncTransforms();
             const auto* sphere = p->bodyParts[middle]->GetComponent<engine::SphereCollider>();
             return engine::Vec3(runtime->physics().world().GetCenter(sphere->volume()), before[middle].position.z);
         }},
        {"switching a segment off",
         [&] {
             p->bodyParts[middle]->GetComponent<BodypartController>()->SetEnabled(false);
             return p->bodyParts[middle]->transform().position();
         }},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.look);
        Restore(*p, before);
        p->FollowBodyparts();  // takes them into the chain and puts the step off
        ASSERT_TRUE(p->SegmentsInChain());
        EXPECT_EQ(look.at(), alone[middle].position);
        EXPECT_EQ(BodyOf(*p), alone);
    }
    // Switched off, it stays where it is and the one behind follows it there.
    Restore(*p, alone);
    const Body offAlone = StepAlone(*p);
    Restore(*p, alone);
    p->FollowBodyparts();
    EXPECT_EQ(BodyOf(*p), offAlone);
    EXPECT_EQ(offAlone[middle], alone[middle]);
}

TEST_F(SegmentChainTest, SnakesSteppedTogetherComeOutAsEachSteppedAlone) {
    StartGrown();
    std::vector<Snake*> snakes = Snakes(*runtime);
    // Thirteen of unlike lengths wait together: more than the lanes of either width, so lanes take
    // chain after chain, and the last goes on alone.
    constexpr std::size_t kWaiting = 13;
    ASSERT_GE(snakes.size(), kWaiting);
    snakes.resize(kWaiting);
    // Unlike lengths (one far longer than the rest, which ends alone), a snake without its head,
    // and one whose segment is switched off.
    for (int i = 0; i < 60; ++i) snakes[4]->AddBodypartMain();
    snakes[1]->RemoveBodypart();
    Frames(1);
    snakes[2]->bodyParts[3]->GetComponent<BodypartController>()->SetEnabled(false);
    runtime->Destroy(snakes[3]->headPart);
    Frames(1);
    for (Snake* s : snakes) s->transform().SetPosition(s->transform().position() + engine::Vec3{1, -1, 0});

    std::vector<Body> before, alone;
    for (Snake* s : snakes) before.push_back(BodyOf(*s));
    for (std::size_t i = 0; i < snakes.size(); ++i) alone.push_back(StepAlone(*snakes[i]));
    for (const bool eight : {true, false}) {
        SCOPED_TRACE(eight ? "eight lanes, where the processor has them" : "four lanes");
        PreferEightChainSteps(eight);
        for (std::size_t i = 0; i < snakes.size(); ++i) Restore(*snakes[i], before[i]);
        for (Snake* s : snakes) s->FollowBodyparts();  // every one waits
        for (Snake* s : snakes) EXPECT_TRUE(s->SegmentsInChain());
        for (std::size_t i = 0; i < snakes.size(); ++i) EXPECT_EQ(BodyOf(*snakes[i]), alone[i]) << "snake " << i;
    }
    PreferEightChainSteps(true);
    EXPECT_EQ(alone[3].front(), before[3].front()) << "no head: the first segment stays";
}

TEST_F(SegmentChainTest, ASnakeGoingWithItsStepStillWaitingLeavesNothingBehind) {
    StartGrown();
    PlayerController* p = Player();
    ASSERT_NE(p, nullptr);
    const engine::ObjectHandle tail = p->bodyParts.back();
    Frames(1);
    p->FollowBodyparts();
    p->Die();
    Frames(2);
    EXPECT_FALSE(tail.Get());
    // The other snakes' chains go on as before; a look settles them.
    for (Snake* s : Snakes(*runtime)) EXPECT_EQ(s->bodyParts.front()->transform().position().z, 0.0001f);
}

}  // namespace
