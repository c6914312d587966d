/*
 * Steps an animator frame by frame and checks the pose it writes into a widget's rectangle
 * (offset, scale, rotation) and canvas group (alpha). The fixture registers two clips; a test
 * starts one with Play or through defaultState, advances time with Frame, then reads the
 * components back. A frame lasts 1/60 s, so for the sliding clip the expected x is the number of
 * frames times the speed.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/ui/animator.hpp"
#include "engine/ui/canvas_group.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

// Offset x goes 0 → 60 over 1 s (60 frames), so frame n of the clip reads x = n.
AnimationClip Slide(bool loop) {
    // A key lists time, offset, scale and alpha, so halfway through the clip the scale reads 1.5
    // and the alpha 0.5.
    return {"Slide", 1.0f, loop, {{0, {0, 0}, {1, 1}, 0}, {1, {60, 0}, {2, 2}, 1}}};
}

class AnimatorTest : public ui_testing::UiFixture {
protected:
    AnimatorTest() {
        animator.AddClip(Slide(false));
        animator.AddClip({"Idle", 0.5f, true, {{0, {0, 5}, {1, 1}, 1}}});
    }
    // Members initialise in declaration order, so the object must stay above the three members
    // built from it. The constructor body runs after them, when the animator exists.
    GameObject& object = Widget("Banner", {0, 0}, {100, 100});
    UiRect& rect = *object.GetComponent<UiRect>();
    CanvasGroup& group = object.AddComponent<CanvasGroup>();
    Animator& animator = object.AddComponent<Animator>();
};

TEST_F(AnimatorTest, PlayStartsFromTheFirstKeyEveryTime) {
    ASSERT_TRUE(animator.Play("Slide"));
    EXPECT_EQ(rect.offset, (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(group.alpha, 0);
    Frame(30);
    EXPECT_NEAR(rect.offset.x, 30, 1e-3f);
    EXPECT_NEAR(rect.scale.x, 1.5f, 1e-4f);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-4f);
    animator.Play("Slide");
    EXPECT_EQ(rect.offset, (Vec2{0, 0}));
    Frame(15);
    EXPECT_NEAR(rect.offset.x, 15, 1e-3f);
}

TEST_F(AnimatorTest, SpeedScalesAndZeroHolds) {
    animator.Play("Slide");
    animator.speed = 2;
    Frame(10);
    EXPECT_NEAR(rect.offset.x, 20, 1e-3f);
    animator.speed = 0;
    Frame(10);
    EXPECT_NEAR(rect.offset.x, 20, 1e-3f);
}

TEST_F(AnimatorTest, AClipThatDoesNotLoopHoldsItsLastPoseAndOneThatLoopsWraps) {
    animator.Play("Slide");
    // 90 frames are 1.5 s, half a second past the end of the clip.
    Frame(90);
    EXPECT_NEAR(rect.offset.x, 60, 1e-3f);
    EXPECT_FALSE(animator.isPlaying());

    // Index 0 is the sliding clip because the fixture adds it first.
    animator.clips[0].loop = true;
    animator.Play("Slide");
    Frame(75);  // 1.25 s into a 1 s loop
    EXPECT_NEAR(rect.offset.x, 15, 1e-2f);
    EXPECT_TRUE(animator.isPlaying());
}

TEST_F(AnimatorTest, OnlyRotatingClipsTouchTheRotation) {
    // The last argument marks the clip as one that rotates. 15 frames are a quarter of the turn:
    // -360 / 4 = -90.
    AnimationClip spin{"Spin", 1.0f, true, {{0, {}, {1, 1}, 1, 0}, {1, {}, {1, 1}, 1, -360}}, true};
    animator.AddClip(spin);
    animator.Play("Spin");
    Frame(15);
    EXPECT_NEAR(rect.rotation, -90, 1e-2f);
    rect.rotation = 45;  // set by code, as a wheel's final turn does
    animator.Play("Idle");
    Frame(5);
    EXPECT_FLOAT_EQ(rect.rotation, 45);
}

TEST_F(AnimatorTest, ScaledTimeByDefaultUnscaledOnRequest) {
    rt.time().timeScale = 0;
    animator.Play("Slide");
    Frame(30);
    EXPECT_EQ(rect.offset.x, 0);
    animator.useUnscaledTime = true;
    Frame(30);
    EXPECT_NEAR(rect.offset.x, 30, 1e-3f);
}

TEST_F(AnimatorTest, AnUnknownStateLogsOneLineNamingItAndKeepsPlaying) {
    animator.Play("Slide");
    Frame(10);
    log::Capture capture;
    EXPECT_FALSE(animator.Play("Bounce"));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_NE(capture.Lines()[0].find("Bounce"), std::string::npos);
    EXPECT_EQ(animator.currentState(), "Slide");
    // The failed Play must not reset the time either: 10 + 10 frames read x = 20.
    Frame(10);
    EXPECT_NEAR(rect.offset.x, 20, 1e-3f);
}

TEST_F(AnimatorTest, TheDefaultStatePlaysOnStart) {
    animator.defaultState = "Idle";
    Frame();
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_EQ(rect.offset, (Vec2{0, 5}));
}

}  // namespace
