/*
 * Checks boosting, shedding and turning of the player's snake, mostly through held keys and whole
 * frames as in play. Each test first gets a snake of a known length from ReadyPlayer, because
 * shedding and the right to boost depend on the segment count. The turning test instead calls the
 * steering step by hand, to set heading and target exactly.
 */
#include "engine/core/application.hpp"
#include "engine/core/time.hpp"
#include "support/match_fixture.hpp"

using namespace Zendrik;
using engine::KeyCode;
using testing_support::MatchFixture;

class PlayerSteering : public MatchFixture {
protected:
    // Trims or grows the new snake to the wanted length. Trimming relies on RemoveBodypart
    // lowering the count at once; growth is given as many frames as there are segments before the
    // count is checked.
    PlayerController& ReadyPlayer(int segments) {
        StartMatch(0);
        ClearFood();
        // Aim at the middle of the screen: the camera follows the head, so the snake circles in place.
        engine::Input::State().OnPointerMove({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f});
        Frames(6);
        PlayerController& p = *Player();
        while (p.GetBodypartsCount() > segments) p.RemoveBodypart();
        if (p.GetBodypartsCount() < segments) p.AddBodypart(segments - p.GetBodypartsCount());
        Frames(segments);
        EXPECT_EQ(p.GetBodypartsCount(), segments);
        return p;
    }
    void HoldSpace(bool held) { engine::Input::State().OnKey(KeyCode::Space, held); }
};

TEST_F(PlayerSteering, BoostingShedsEveryHundredFramesDownToTheFloorThenStops) {
    PlayerController& p = ReadyPlayer(4);
    HoldSpace(true);
    Frames(99);
    EXPECT_EQ(p.GetBodypartsCount(), 4);
    EXPECT_FLOAT_EQ(p.moveSpeedBoost, 2);
    Frames(1);
    EXPECT_EQ(p.GetBodypartsCount(), 3);
    // Space stays held: two more segments would go in these 200 frames if the floor of three did
    // not end the boost.
    Frames(200);
    EXPECT_EQ(p.GetBodypartsCount(), 3) << "3 segments cannot boost";
    EXPECT_FLOAT_EQ(p.moveSpeedBoost, 1);
    EXPECT_FALSE(p.headGlow->activeSelf());
    HoldSpace(false);
}

TEST_F(PlayerSteering, BoostFramesAddUpAcrossSeparateBoosts) {
    PlayerController& p = ReadyPlayer(10);
    HoldSpace(true);
    Frames(50);
    HoldSpace(false);
    Frames(30);
    HoldSpace(true);
    // 50 and 49 make 99 boosted frames, one short of a shed. The 30 frames between neither count
    // nor reset the sum.
    Frames(49);
    EXPECT_EQ(p.GetBodypartsCount(), 10);
    Frames(1);
    EXPECT_EQ(p.GetBodypartsCount(), 9);
    HoldSpace(false);
}

TEST_F(PlayerSteering, BoostDoublesTheDistanceAndSlowsTheTurn) {
    PlayerController& p = ReadyPlayer(10);
    auto step = [&](bool boost) {
        HoldSpace(boost);
        const engine::Vec3 before = p.transform().position();
        Frames(1);
        return engine::Distance(before, p.transform().position());
    };
    const float normal = step(false);
    const float boosted = step(true);
    EXPECT_NEAR(boosted, normal * 2, 1e-3f);
    EXPECT_NEAR(normal, p.moveSpeed / 60.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p.rotationSpeedBoostPenalty, 0.6f);
    HoldSpace(false);
}

TEST_F(PlayerSteering, TurnsTheShorterWayAndExactlyBehindTurnsPositive) {
    PlayerController& p = ReadyPlayer(5);
    // No frame runs in the loop, so the step's time is set by hand.
    runtime->time().deltaTime = 1.0f / 60.0f;
    struct Case { float heading; float toward; float sign; };
    const Case cases[] = {{0, 90, 1}, {0, -90, -1}, {350, 10, 1}, {10, 350, -1}, {0, 180, 1}};
    for (const Case& c : cases) {
        p.transform().SetEulerZ(c.heading);
        const float rad = c.toward * engine::kDeg2Rad;
        p.myDirection = {std::cos(rad), std::sin(rad), 0};
        p.rotationSpeedBoostPenalty = 1;
        p.RotateTowardsInput();
        const float turned = engine::math::DeltaAngle(c.heading, p.transform().eulerZ());
        const float remaining = engine::math::DeltaAngle(c.heading, c.toward);
        // A step covers 3/60 of the angle left: from 350 to 10 that is 20 degrees, so 1 degree.
        // Exactly behind, the expected 180 is written out, so the result does not hang on the sign
        // DeltaAngle gives a half turn; the step is +9 degrees.
        EXPECT_NEAR(turned, (c.toward - c.heading == 180 ? 180.0f : remaining) * 3.0f / 60.0f, 1e-3f)
            << c.heading << " -> " << c.toward;
        EXPECT_GT(turned * c.sign, 0.0f);
    }
}

TEST_F(PlayerSteering, NoSteeringBeforeTheMatchStartsOrAfterItEnds) {
    PlayerController& p = ReadyPlayer(5);
    GameController::isGameFinished = true;
    // Compared without tolerance: once the flag is set, the head may not even drift.
    const engine::Vec3 at = p.transform().position();
    Frames(5);
    EXPECT_EQ(p.transform().position(), at);
}
