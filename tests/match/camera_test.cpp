#include "effects/camera_controller.hpp"
#include "support/match_fixture.hpp"

using namespace Zendrik;
using testing_support::MatchFixture;

class MatchCamera : public MatchFixture {};

TEST_F(MatchCamera, GrowthTermGainsAUnitPer75SegmentsUpTo10) {
    struct Case { int total; float growth; };
    for (Case c : {Case{5, 0}, Case{2, 0}, Case{79, 74.0f / 75}, Case{80, 1}, Case{805, 10}, Case{5000, 10}})
        EXPECT_NEAR(CameraController::GrowthTerm(c.total, 5), c.growth, 1e-5f) << c.total;
}

TEST_F(MatchCamera, ViewSizeFollowsGrowthAndTheUnzoomTransitionTakesTwoSeconds) {
    StartMatch(0);
    ClearFood();
    Frames(6);
    CameraController& cam = *CameraController::instance;
    const float base = cam.baseFov;
    EXPECT_NEAR(cam.myCamera->orthographicSize, base, 1e-4f);
    cam.StartUnzoom();
    Frames(60);
    EXPECT_NEAR(CameraController::currentUnzoomValue, 3.0f, 0.1f);
    Frames(61);
    EXPECT_FLOAT_EQ(CameraController::currentUnzoomValue, 6.0f);
    EXPECT_NEAR(cam.myCamera->orthographicSize, base + 6, 1e-4f);
    cam.EndUnzoom();
    Frames(121);
    EXPECT_FLOAT_EQ(CameraController::currentUnzoomValue, 0.0f);
}

TEST_F(MatchCamera, FadeOutWidensBy3Point5AndStaysAfterTheMatch) {
    StartMatch(0);
    Frames(6);
    CameraController& cam = *CameraController::instance;
    const float s0 = cam.myCamera->orthographicSize;
    GameController::isGameFinished = true;
    cam.Fadeout(0.3f);
    Frames(9);  // ten steps: the first ran when the fade-out started
    EXPECT_NEAR(cam.myCamera->orthographicSize, s0 + 3.5f * 10.0f / 18.0f, 1e-3f);
    Frames(30);
    EXPECT_FLOAT_EQ(cam.myCamera->orthographicSize, s0 + 3.5f);
}

TEST_F(MatchCamera, FollowsTheHeadAndHoldsStillOnceItIsGone) {
    StartMatch(0);
    Frames(120);
    const engine::Vec3 head = Player()->transform().position();
    const engine::Vec3 cam = CameraController::instance->transform().position();
    EXPECT_LT(engine::Distance(head.xy(), cam.xy()), 4.0f);
    Player()->Die();
    Frames(1);
    // The death shakes the rig above the camera; the camera itself holds its place in the rig.
    const engine::Vec3 after = CameraController::instance->transform().localPosition();
    Frames(30);
    EXPECT_EQ(CameraController::instance->transform().localPosition(), after);
}
