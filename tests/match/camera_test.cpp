#include <algorithm>
#include <string>
#include <tuple>

#include "effects/camera_controller.hpp"
#include "engine/core/application.hpp"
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

// The view size is what the screen's shorter side shows, so a portrait phone sees as much field
// across as a landscape screen shows from top to bottom; the wider-view booster adds the same.
class MatchCameraShape : public MatchFixture {
protected:
    void TearDown() override {
        engine::Screen::SetSize(1280, 720);
        MatchFixture::TearDown();
    }
    /// Half the field seen across the screen's shorter and longer sides.
    static std::pair<float, float> HalfSpans() {
        const engine::Vec2 half = CameraController::instance->myCamera->HalfExtents();
        return {std::min(half.x, half.y), std::max(half.x, half.y)};
    }
};

TEST_F(MatchCameraShape, TheViewSizeSpansTheShorterSideInPortraitAndLandscape) {
    struct Case { int w, h; float longOverShort; };
    for (Case c : {Case{1280, 720, 16.0f / 9}, Case{720, 1280, 16.0f / 9}, Case{720, 1560, 1560.0f / 720}, Case{800, 800, 1}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::Screen::SetSize(c.w, c.h);
        StartMatch(0);
        ClearFood();
        Frames(6);
        CameraController& cam = *CameraController::instance;
        auto [across, along] = HalfSpans();
        EXPECT_NEAR(across, cam.baseFov, 1e-3f);
        EXPECT_NEAR(along, cam.baseFov * c.longOverShort, 1e-2f);
        cam.StartUnzoom();
        Frames(130);
        std::tie(across, along) = HalfSpans();
        EXPECT_NEAR(across, cam.baseFov + CameraController::unzoomExtraFov, 1e-3f);
        EXPECT_NEAR(along, (cam.baseFov + CameraController::unzoomExtraFov) * c.longOverShort, 1e-2f);
    }
}

TEST_F(MatchCameraShape, TurningTheScreenKeepsTheViewSize) {
    StartMatch(0);
    ClearFood();
    Frames(6);
    const float size = CameraController::instance->viewSize;
    engine::Screen::SetSize(720, 1280);
    Frames(1);
    EXPECT_NEAR(HalfSpans().first, size, 1e-3f);
    engine::Screen::SetSize(1, 1);
    Frames(1);
    engine::Screen::SetSize(1280, 720);
    Frames(1);
    EXPECT_NEAR(HalfSpans().first, size, 1e-3f);
    EXPECT_NEAR(CameraController::instance->myCamera->orthographicSize, size, 1e-3f);
}

// After the player's death the view holds still on the spot for a moment, then pulls back by the
// full 3.5 units; the game-over panel still shows 3 seconds after the death.
TEST_F(MatchCamera, ADeathHoldsTheViewAMomentAndTheEndKeepsItsTiming) {
    StartMatch(0);
    Frames(120);
    CameraController& cam = *CameraController::instance;
    const float s0 = cam.viewSize;
    engine::GameObject* panel = GameController::instance->gameoverPanel.Get();
    ASSERT_NE(panel, nullptr);
    Player()->Die();
    Frames(27);  // 0.45 s
    EXPECT_NEAR(cam.viewSize, s0, 0.02f) << "the view pulled back during the hold";
    Frames(78);  // 1.75 s after the death: half way through the pull-back
    EXPECT_NEAR(cam.viewSize, s0 + 3.5f * 0.5f, 0.1f);
    Frames(72);  // 2.95 s
    EXPECT_FALSE(panel->activeSelf());
    Frames(6);   // 3.05 s
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(cam.viewSize, s0 + 3.5f);
}

TEST_F(MatchCamera, FadeoutProgressHoldsOnlyAfterADeath) {
    EXPECT_FLOAT_EQ(CameraController::FadeoutProgress(0.5f, 3, false), 0.5f);
    EXPECT_FLOAT_EQ(CameraController::FadeoutProgress(0.1f, 3, true), 0.0f);
    EXPECT_FLOAT_EQ(CameraController::FadeoutProgress(1, 3, true), 1.0f);
    // The slowed finish by the clock is shorter than the hold: it is never held.
    EXPECT_FLOAT_EQ(CameraController::FadeoutProgress(0.5f, 0.3f, true), 0.5f);
}
