#include <utility>

#include "engine/core/time.hpp"
#include "match/bodypart_controller.hpp"
#include "match/food_spawner.hpp"
#include "support/match_fixture.hpp"

using namespace Zendrik;
using testing_support::MatchFixture;

class SnakeBody : public MatchFixture {};

TEST_F(SnakeBody, StartingSegmentsArriveOnePerFrameEachFollowingThePartAhead) {
    StartMatch(0);
    PlayerController* p = Player();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetBodypartsCount(), 0);
    // The first segment comes with the request on the first frame, then one at each frame's end.
    for (int frame = 1; frame <= 5; ++frame) {
        Frames(1);
        EXPECT_EQ(p->GetBodypartsCount(), std::min(frame + 1, 5)) << "after frame " << frame;
    }
    Frames(3);
    ASSERT_EQ(p->GetBodypartsCount(), 5);
    auto part = [&](int i) { return p->bodyParts[static_cast<std::size_t>(i)]->GetComponent<BodypartController>(); };
    EXPECT_EQ(part(0)->target, p->headPart);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(part(i)->target, p->bodyParts[static_cast<std::size_t>(i - 1)]);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(part(i)->partIndex, i);
        EXPECT_EQ(part(i)->owner, p->objectHandle());
        EXPECT_EQ(p->bodyParts[static_cast<std::size_t>(i)]->name, "Body-" + std::to_string(i));
        // Each later segment lies 0.0001 further from the camera, so it draws under the one ahead.
        EXPECT_NEAR(p->bodyParts[static_cast<std::size_t>(i)]->transform().localPosition().z, (i + 1) * 0.0001f, 1e-7f);
    }
}

TEST_F(SnakeBody, ASegmentEasesTowardThePartAheadWithoutPassingIt) {
    StartMatch(0);
    Frames(10);
    PlayerController* p = Player();
    BodypartController* first = p->bodyParts[0]->GetComponent<BodypartController>();
    engine::GameObject& head = *p->headPart;
    // One smoothing step by hand against the engine's own, with the delay of a boost switched on
    // and off and the frame time changed in between.
    const struct {
        float delay, dt;
    } steps[] = {{0.12f, 1.0f / 60}, {0.08f, 1.0f / 60}, {0.08f, 1.0f / 30}, {0.12f, 1.0f / 30}};
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "delay " << step.delay << ", dt " << step.dt);
        p->HandBackSegments();  // the velocities live in the chain until then
        p->transform().SetPosition({4, 0, 0});
        first->transform().SetPosition({0, 0, first->transform().position().z});
        first->velX = first->velY = 0;
        p->bodypartsFollowDelay = step.delay;
        float v = 0;
        const float expected = engine::math::SmoothDamp(0.0f, head.transform().position().x, v, step.delay, step.dt);
        runtime->time().deltaTime = step.dt;
        first->SmoothFollow();
        EXPECT_FLOAT_EQ(first->transform().position().x, expected);
        EXPECT_FLOAT_EQ(first->velX, v);
        EXPECT_GT(expected, 0.0f);
        EXPECT_LT(expected, head.transform().position().x);
    }
}

TEST_F(SnakeBody, ThicknessStopsAt500SegmentsAndSpeedKeepsFallingToItsFloor) {
    StartMatch(0);
    Frames(6);
    PlayerController* p = Player();
    const engine::Vec3 base = p->initialHeadScale;
    engine::log::Capture cap;
    struct Case { int total; float factor; float speed; };
    const Case cases[] = {{0, 1, 8}, {100, 2, 7.85f}, {500, 6, 7.25f}, {501, 6, 7.2485f}, {4000, 6, 2}, {6000, 6, 1}};
    for (const Case& c : cases) {
        p->totalBodyParts = c.total;
        p->UpdateSize(c.total);
        EXPECT_NEAR(p->headPart->transform().localScale().x, base.x * c.factor, 1e-4f) << c.total;
        EXPECT_NEAR(p->bodyParts[0]->transform().localScale().x, base.x * c.factor, 1e-4f) << c.total;
        EXPECT_NEAR(p->moveSpeed, c.speed, 1e-4f) << c.total;
    }
    EXPECT_EQ(cap.Count("Maximum scale reached!"), 3u);
}

TEST_F(SnakeBody, KillPrizeIsATenthAtLeastOne) {
    struct Case { int victim; int prize; };
    for (Case c : {Case{0, 1}, Case{9, 1}, Case{19, 1}, Case{20, 2}, Case{29, 2}, Case{30, 3}, Case{57, 5}})
        EXPECT_EQ(Snake::KillPrize(c.victim), c.prize) << c.victim;
}

TEST_F(SnakeBody, RemovingTheTailNeedsTwoSegments) {
    StartMatch(0);
    Frames(6);
    PlayerController* p = Player();
    ASSERT_EQ(p->GetBodypartsCount(), 5);
    for (int i = 0; i < 4; ++i) p->RemoveBodypart();
    EXPECT_EQ(p->GetBodypartsCount(), 1);
    EXPECT_EQ(p->lastBodypart, p->bodyParts.back());
    p->RemoveBodypart();
    EXPECT_EQ(p->GetBodypartsCount(), 1) << "with one segment there is no new tail";
    EXPECT_EQ(p->totalBodyParts, 1);
    Frames(2);
    EXPECT_EQ(p->GetBodypartsCount(), 1);
}

TEST_F(SnakeBody, DeathLeavesAGhostPelletOnEveryOtherSegmentOnlyWhereTheModeAllows) {
    struct Case { int mode; int segments; int ghosts; };
    for (Case c : {Case{0, 4, 2}, Case{0, 5, 3}, Case{0, 1, 1}, Case{2, 4, 0}, Case{3, 5, 0}}) {
        StartMatch(c.mode);
        Frames(c.mode == 2 ? 2 : 6);
        PlayerController* p = Player();
        while (p->GetBodypartsCount() > c.segments && p->GetBodypartsCount() > 1) p->RemoveBodypart();
        Frames(1);  // shed segments are gone at the end of the frame
        ASSERT_EQ(p->GetBodypartsCount(), c.segments);
        p->currentFoodToBodypartCounter = 7;
        p->Die();
        Frames(1);
        EXPECT_EQ(static_cast<int>(runtime->FindGameObjectsWithTag("GhostFood").size()), c.ghosts) << c.mode << "/" << c.segments;
        EXPECT_FALSE(runtime->FindWithTag("PlayerHead"));
        EXPECT_EQ(ProfileStore::ReadInt("CollectedFood"), 7);
        ProfileStore::UseInMemoryOnly();
    }
}

TEST_F(SnakeBody, GrowthStartedBeforeDeathAddsNothingAfterIt) {
    StartMatch(0);
    Frames(6);
    PlayerController* p = Player();
    p->AddBodypart(10);
    Frames(2);
    p->Die();
    Frames(20);  // the growth sequence ended with its object; nothing touched the freed holder
    EXPECT_FALSE(runtime->FindWithTag("PlayerBody"));
}

// Within one frame each segment eases toward where the part ahead is after that frame's own move,
// head to tail; a switched-off segment stays put and the next one follows it there.
TEST_F(SnakeBody, EachFrameSegmentsMoveHeadToTailTowardWhereThePartAheadNowIs) {
    StartMatch(0);
    Frames(10);
    PlayerController* p = Player();
    ASSERT_EQ(p->GetBodypartsCount(), 5);
    auto part = [&](std::size_t i) { return p->bodyParts[i]->GetComponent<BodypartController>(); };
    part(2)->SetEnabled(false);
    struct Before {
        engine::Vec3 position;
        float velX, velY;
    };
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        std::vector<Before> before;
        p->HandBackSegments();  // velX and velY as they are; the next pass takes the chain again
        for (std::size_t i = 0; i < 5; ++i) before.push_back({p->bodyParts[i]->transform().position(), part(i)->velX, part(i)->velY});
        Frames(1);
        const float dt = engine::Time::deltaTime();
        for (std::size_t i = 0; i < 5; ++i) {
            const engine::Vec3 now = p->bodyParts[i]->transform().position();
            if (i == 2) {
                EXPECT_EQ(now, before[i].position) << "switched off";
                continue;
            }
            const engine::Vec3 ahead = (i == 0 ? *p->headPart : *p->bodyParts[i - 1]).transform().position();
            float vx = before[i].velX, vy = before[i].velY;
            EXPECT_FLOAT_EQ(now.x, engine::math::SmoothDamp(before[i].position.x, ahead.x, vx, p->bodypartsFollowDelay, dt)) << i;
            EXPECT_FLOAT_EQ(now.y, engine::math::SmoothDamp(before[i].position.y, ahead.y, vy, p->bodypartsFollowDelay, dt)) << i;
        }
    }
    p->RemoveBodypart();  // the rest goes on without the shed tail
    Frames(2);
    EXPECT_EQ(p->GetBodypartsCount(), 4);
}

namespace {
// Every segment's placement and smoothing velocities, bit for bit.
struct ChainState {
    std::vector<engine::Vec3> positions;
    std::vector<engine::Quat> rotations;
    std::vector<float> velocities;
    bool operator==(const ChainState&) const = default;
};
ChainState StateOf(Snake& s) {
    s.HandBackSegments();  // the velocities as the chain has them
    ChainState c;
    for (const engine::ObjectHandle& h : s.bodyParts) {
        const engine::GameObject* part = h.Get();
        const auto* bc = part->GetComponent<BodypartController>();
        c.positions.push_back(part->transform().localPosition());  // the holder is the identity
        c.rotations.push_back(part->transform().localRotation());
        c.velocities.insert(c.velocities.end(), {bc->velX, bc->velY});
    }
    return c;
}
void Restore(Snake& s, const ChainState& c) {
    for (std::size_t i = 0; i < s.bodyParts.size(); ++i) {
        engine::GameObject* part = s.bodyParts[i].Get();
        auto* bc = part->GetComponent<BodypartController>();
        part->transform().SetLocalPosition(c.positions[i]);
        part->transform().SetLocalRotation(c.rotations[i]);
        bc->velX = c.velocities[2 * i];
        bc->velY = c.velocities[2 * i + 1];
    }
}
/// One step of the snake's pass, and the same step taken segment by segment from where the pass
/// began: they must leave every segment alike. Returns the states before and after the pass.
std::pair<ChainState, ChainState> ExpectPassMatchesOwnSteps(Snake& s) {
    const ChainState before = StateOf(s);
    s.FollowBodyparts();
    const ChainState batch = StateOf(s);
    Restore(s, before);
    for (const engine::ObjectHandle& h : s.bodyParts) h->GetComponent<BodypartController>()->SmoothFollow();
    EXPECT_TRUE(StateOf(s) == batch);
    return {before, batch};
}
}  // namespace

TEST_F(SnakeBody, TheSnakesPassMovesEverySegmentExactlyAsItsOwnStepWould) {
    StartMatch(0);
    Frames(40);
    PlayerController* p = Player();
    ASSERT_GE(p->GetBodypartsCount(), 5);
    p->transform().SetPosition({3, 2, 0});  // a head well away, so every segment has far to go
    p->bodypartsFollowDelay = 0.1f;
    const auto [before, batch] = ExpectPassMatchesOwnSteps(*p);
    EXPECT_FALSE(batch == before);
    std::vector<engine::Vec3> positions;
    p->SegmentPositions(positions);
    EXPECT_EQ(positions, batch.positions);
}

TEST_F(SnakeBody, AShedTailStillMovesOnItsLastFrameAndThenGoes) {
    StartMatch(0);
    Frames(10);
    PlayerController* p = Player();
    ASSERT_EQ(p->GetBodypartsCount(), 5);
    const engine::ObjectHandle tail = p->bodyParts.back();
    tail->transform().SetPosition({-6, -6, tail->transform().position().z});
    p->RemoveBodypart();
    const engine::Vec3 shedAt = tail->transform().position();
    Frames(1);
    EXPECT_FALSE(tail.Get()) << "gone at the frame's end";
    // One more shed, then the next frame's pass runs while it still exists.
    const engine::ObjectHandle next = p->bodyParts.back();
    next->transform().SetPosition(shedAt);
    p->RemoveBodypart();
    p->FollowBodyparts();
    EXPECT_NE(next->transform().position(), shedAt);
}

TEST_F(SnakeBody, SegmentsDestroyedOrListedFromOutsideAreFollowedAsTheListStands) {
    StartMatch(0);
    Frames(10);
    PlayerController* p = Player();
    ASSERT_EQ(p->GetBodypartsCount(), 5);
    // A segment destroyed by something else: the pass must not touch it once it is gone.
    runtime->Destroy(p->bodyParts[2]);
    Frames(3);
    EXPECT_FALSE(p->bodyParts[2].Get());
    // The list reordered from outside: each segment still steps toward its own target.
    std::swap(p->bodyParts[0], p->bodyParts[4]);
    p->bodyParts.erase(p->bodyParts.begin() + 2);
    ExpectPassMatchesOwnSteps(*p);
    Frames(3);
}
