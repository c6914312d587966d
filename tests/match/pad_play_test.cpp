// A match played on a pad: the left stick steers as the touch joystick does, the right trigger or
// A boosts, the shoulder and face buttons fire the boosters, Start pauses, unplugging pauses with
// the snake on its heading, and once the match is over the pad works the game-over panel.
#include <gtest/gtest.h>

#include <cmath>

#include "boosters/boosters_controller.hpp"
#include "engine/core/application.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/ui/ui.hpp"
#include "match/game_controller.hpp"
#include "match/pause_controller.hpp"
#include "match/player_controller.hpp"
#include "support/match_fixture.hpp"

using engine::PadAxis;
using engine::PadButton;
using Zendrik::BoostersController;
using Zendrik::GameController;
using Zendrik::PauseController;
using Zendrik::ProfileStore;

namespace {

constexpr std::int32_t kPad = engine::ScriptedInput::kPadId;

// Fixture that feeds a scripted pad into the shared input state. Changes made through Stick and
// Tap reach the match on the next stepped frame.
class PadPlay : public testing_support::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        // A fixed size puts the middle of the screen at 640, 360, which the pointer position in
        // the steering test depends on.
        engine::Screen::SetSize(1280, 720);
    }
    void TearDown() override {
        // The pad lives in the shared input state, so it is unplugged here and the next test
        // begins without one.
        Pads().OnDisconnected(kPad);
        MatchFixture::TearDown();
    }
    static engine::GamepadState& Pads() { return engine::Input::State().pads(); }
    // Starts a match without pellets, waits until play has begun and only then plugs in the pad.
    // The reference is to the player of this match.
    Zendrik::PlayerController& Ready() {
        StartMatch(0);
        ClearFood();
        Frames(60);  // past the start of play
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(GameController::isGameStarted);
        Pads().OnConnected(kPad);
        return *Player();
    }
    void Stick(float x, float y) {
        Pads().OnAxis(kPad, PadAxis::LeftX, x);
        Pads().OnAxis(kPad, PadAxis::LeftY, y);
    }
    // One frame held and one frame released, so that the next Tap counts as a new press.
    void Tap(PadButton b) {
        Pads().OnButton(kPad, b, true);
        Frames(1);
        Pads().OnButton(kPad, b, false);
        Frames(1);
    }
    /// How far the heading is from `degrees`, either way round.
    static float Off(const Zendrik::PlayerController& p, float degrees) {
        // Takes the shorter way round: 350 against 10 differs by 340, which becomes 20. A heading
        // of 315 against -45 differs by 360, which becomes 0.
        const float d = std::fmod(std::abs(p.transform().eulerZ() - degrees), 360.0f);
        return std::min(d, 360.0f - d);
    }
};

TEST_F(PadPlay, TheStickTurnsTheHeadingTowardItAndLettingGoKeepsIt) {
    Zendrik::PlayerController& p = Ready();
    for (float target : {180.0f, 90.0f, -45.0f}) {
        const float rad = target * 3.14159265f / 180.0f;
        // The angle becomes a point on the unit circle, so the stick is fully deflected in each
        // direction.
        Stick(std::cos(rad), std::sin(rad));
        Frames(120);
        EXPECT_LT(Off(p, target), 3.0f) << "heading " << p.transform().eulerZ() << " for a stick at " << target;
    }
    // A deflection of about 0.11 must not count as a direction, or the snake would turn to about
    // 27 degrees.
    Stick(0.1f, 0.05f);  // back in the dead zone
    Frames(120);
    EXPECT_LT(Off(p, -45), 3.0f) << "a stick let go keeps the heading";

    // From 640, 360 this points to roughly -151 degrees, about 106 away from the old heading, so a
    // turn of more than 20 is clear proof.
    engine::Input::State().OnPointerMove({10, 10});  // bottom-left of the head, which sits mid-screen
    Frames(120);
    EXPECT_GT(Off(p, -45), 20.0f) << "the mouse moved takes the steering back";
}

TEST_F(PadPlay, TheRightTriggerOrABoost) {
    Zendrik::PlayerController& p = Ready();
    p.AddBodypart(20);
    Frames(20);
    Frames(1);
    EXPECT_FLOAT_EQ(p.moveSpeedBoost, 1);
    Pads().OnAxis(kPad, PadAxis::RightTrigger, 1);
    Frames(1);
    EXPECT_FLOAT_EQ(p.moveSpeedBoost, GameController::moveSpeedBoostMax);
    Pads().OnAxis(kPad, PadAxis::RightTrigger, 0.3f);
    Frames(1);
    EXPECT_FLOAT_EQ(p.moveSpeedBoost, 1) << "a light touch on the trigger does not boost";
    // The trigger still rests at 0.3, which was just shown not to boost, so the boost here comes
    // from A alone.
    Pads().OnButton(kPad, PadButton::A, true);
    Frames(1);
    EXPECT_FLOAT_EQ(p.moveSpeedBoost, GameController::moveSpeedBoostMax);
    Pads().OnButton(kPad, PadButton::A, false);
    Frames(1);
    EXPECT_FLOAT_EQ(p.moveSpeedBoost, 1);
}

TEST_F(PadPlay, ShoulderAndFaceButtonsFireTheFourBoosters) {
    // Two of each: one use leaves 1, which differs both from an unused stock and from the default
    // of 0 for a missing key.
    for (int id = 0; id < 4; ++id) ProfileStore::WriteInt(BoostersController::InventoryKey(id), 2);
    Ready();
    Frames(30);  // the booster buttons come up a little after the start
    // The position in this array is the booster's id, so the order is part of what is tested.
    const PadButton buttons[] = {PadButton::LeftShoulder, PadButton::RightShoulder, PadButton::X, PadButton::Y};
    for (int id = 0; id < 4; ++id) {
        Tap(buttons[id]);
        EXPECT_EQ(ProfileStore::ReadInt(BoostersController::InventoryKey(id), 0), 1) << "booster " << id;
    }
    // B fires no booster, so the four counts stay at 1.
    Tap(PadButton::B);
    for (int id = 0; id < 4; ++id) EXPECT_EQ(ProfileStore::ReadInt(BoostersController::InventoryKey(id), 0), 1);
}

TEST_F(PadPlay, UnpluggedMidMatchPausesWithTheHeadingKept) {
    Zendrik::PlayerController& p = Ready();
    Stick(0, -1);
    Frames(120);
    ASSERT_LT(Off(p, -90), 3.0f);
    // Must exist before the pad is unplugged, so that it catches the message.
    engine::log::Capture log;
    Pads().OnDisconnected(kPad);
    Frames(2);
    EXPECT_TRUE(log.Contains("The gamepad was unplugged: the match is paused"));
    ASSERT_NE(PauseController::instance, nullptr);
    EXPECT_TRUE(PauseController::instance->IsPaused());
    // Taken once the pause holds. The comparison below is exact, as a paused snake may not drift
    // at all.
    const engine::Vec3 head = p.transform().position();
    Frames(120);
    EXPECT_EQ(p.transform().position().x, head.x);
    EXPECT_EQ(p.transform().position().y, head.y);
    EXPECT_LT(Off(p, -90), 3.0f);
    EXPECT_FALSE(GameController::isGameFinished);
}

TEST_F(PadPlay, StartPausesAndResumes) {
    Ready();
    ASSERT_NE(PauseController::instance, nullptr);
    Tap(PadButton::Start);
    EXPECT_EQ(PauseController::instance->state(), PauseController::State::Paused);
    // The second press leads to the countdown and not straight back into play.
    Tap(PadButton::Start);
    EXPECT_EQ(PauseController::instance->state(), PauseController::State::CountingDown);
}

TEST_F(PadPlay, ThePadWorksTheGameOverPanelButNotTheHudDuringPlay) {
    // A press that reached one of the booster buttons would lower its stock from 2 to 1.
    for (int id = 0; id < 4; ++id) ProfileStore::WriteInt(BoostersController::InventoryKey(id), 2);
    Zendrik::PlayerController& p = Ready();
    Frames(30);  // the booster buttons are up and pressable
    // On a menu this pair would focus a button and then press it; during play it must do neither.
    Tap(PadButton::DpadDown);
    Tap(PadButton::A);
    engine::ui::FocusNavigation& focus = engine::ui::EventSystem::Current()->focus();
    EXPECT_FALSE(focus.ringVisible()) << "in play the D-pad is not a menu's";
    for (int id = 0; id < 4; ++id)
        EXPECT_EQ(ProfileStore::ReadInt(BoostersController::InventoryKey(id), 0), 2) << "A boosts; it presses no HUD button";
    p.Die();
    // Four seconds, enough for the slowed finish to run out and the panel to appear.
    Frames(240);
    ASSERT_TRUE(GameController::isGameFinished);
    // With no focus shown yet, the first push only reveals it on the starting button; the next one
    // moves it.
    Tap(PadButton::DpadDown);
    ASSERT_TRUE(focus.ringVisible());
    ASSERT_NE(focus.focused(), nullptr);
    EXPECT_EQ(focus.focused()->name, "PlayAgainButton");
    Tap(PadButton::DpadRight);
    EXPECT_EQ(focus.focused()->name, "MenuButton");
    Tap(PadButton::A);
    Frames(120);
    EXPECT_EQ(runtime->activeSceneName(), "Menu");
}

}  // namespace
