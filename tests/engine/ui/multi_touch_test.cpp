/*
 * Checks that several fingers work independently: the first one drives the ordinary pointer, and
 * further ones come in as extra touches. A test feeds touches into the shared input state, and the
 * next frame turns them into pointer events for the widget under each finger. The button's
 * handlers write those events to a log, so the tests can compare their order and pointer ids as
 * well as the stick's reading.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/joystick.hpp"
#include "engine/ui/pointer_target.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

/// The match's layout in small: a stick area on the left, a boost-style button on the right.
class MultiTouch : public ui_testing::UiFixture {
protected:
    MultiTouch() {
        stick.background = ring.GetComponent<UiRect>();
        auto& t = PointerTarget::Require(button);
        t.onPointerDown.Subscribe([this](const PointerEvent& e) { log.push_back("down:" + std::to_string(e.pointerId)); });
        t.onPointerUp.Subscribe([this](const PointerEvent& e) { log.push_back("up:" + std::to_string(e.pointerId)); });
        t.onPointerClick.Subscribe([this](const PointerEvent&) { log.push_back("click"); });
    }
    // Recording the touch sends no event by itself; the frame that follows delivers it.
    void Finger(int id, Vec2 at, bool down) {
        Input::State().OnExtraTouch(id, at, down);
        Frame();
    }

    // The ring is centred at (250, 500) with a half-width of 100, so the press at (250, 580) reads
    // 0.8 upwards.
    GameObject& area = Widget("StickArea", {0, 0}, {500, 1000});
    GameObject& ring = Widget("Ring", {150, 400}, {200, 200}, area.handle());
    Joystick& stick = area.AddComponent<Joystick>();
    GameObject& button = Widget("Boost", {800, 100}, {200, 200});
    std::vector<std::string> log;
};

TEST_F(MultiTouch, ASecondFingerHoldsAButtonWhileTheFirstSteers) {
    Press({250, 580});  // the thumb on the stick: up 0.8
    Finger(7, {900, 200}, true);
    // The raw touch id is 7, but the event carries pointer id 1.
    EXPECT_EQ(log, (std::vector<std::string>{"down:1"}));
    EXPECT_TRUE(Input::GetMouseButton(0));  // the pointer is still the first finger
    MoveTo({330, 500});
    Frame();
    EXPECT_NEAR(stick.Horizontal(), 0.8f, 1e-4f);  // steering goes on while the button is held
    Finger(7, {900, 200}, false);
    EXPECT_EQ(log, (std::vector<std::string>{"down:1", "up:1", "click"}));
    EXPECT_TRUE(stick.isHeld());
}

TEST_F(MultiTouch, AnotherFingerLandingOnTheStickCannotSnatchIt) {
    Press({250, 580});
    Finger(3, {250, 420}, true);  // would read down 0.8 if it took the stick
    Frame(3);
    // The stick keeps following the pointer that pressed it, and the other finger's release does
    // not let it go either.
    EXPECT_NEAR(stick.Vertical(), 0.8f, 1e-4f);
    Finger(3, {250, 420}, false);
    EXPECT_TRUE(stick.isHeld());
}

TEST_F(MultiTouch, FingersLostWithTheFocusReleaseTheirButtons) {
    Finger(1, {900, 200}, true);
    Finger(2, {850, 150}, true);  // both on the button: two presses of their own
    // Releases the held fingers at once; the next frame reports an up and a click for each.
    Input::State().ReleaseAll();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down:1", "down:2", "up:1", "click", "up:2", "click"}));
    Frame();
    // Ended touches stay listed until their release has been delivered, so the list is checked a
    // frame later.
    EXPECT_TRUE(Input::State().extraTouches().empty());
}

TEST_F(MultiTouch, FingersPastTheLimitAreIgnored) {
    for (int id = 0; id < 50; ++id) Input::State().OnExtraTouch(id, {900, 200}, true);
    EXPECT_EQ(Input::State().extraTouches().size(), InputState::kMaxExtraTouches);
    Frame();
    EXPECT_EQ(log.size(), InputState::kMaxExtraTouches);
    // This also releases fingers that were never accepted, which must leave nothing behind.
    for (int id = 0; id < 50; ++id) Input::State().OnExtraTouch(id, {900, 200}, false);
    Frame(2);
    EXPECT_TRUE(Input::State().extraTouches().empty());
}

TEST_F(MultiTouch, ATapWithinOneFrameIsADownAndAnUp) {
    // Both changes arrive before a frame runs, so the release must not erase the press that has
    // not been reported yet.
    Input::State().OnExtraTouch(4, {900, 200}, true);
    Input::State().OnExtraTouch(4, {900, 200}, false);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down:1", "up:1", "click"}));
}

}  // namespace
