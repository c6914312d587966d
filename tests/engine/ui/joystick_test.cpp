/*
 * Checks an on-screen joystick from pointer event to reading and knob position. The reading is the
 * pointer's offset from the ring's centre divided by half the ring's size, then filtered by axis,
 * cut to length one, passed through the dead zone and optionally snapped. Presses and drags update
 * it, and releasing the primary button recentres it after a short delay unless a new press comes
 * first. The last fixture checks that a subclass can move the ring before the base class takes its
 * reading.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/joystick.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

// The reference resolution equals the screen, so one canvas unit is one pixel unless a test
// changes the screen. The ring is 200x200 centred at (300, 300); the knob sits at its centre.
class JoystickTest : public ui_testing::UiFixture {
protected:
    JoystickTest() {
        // The stick listens on this area, so stretching it over the canvas lets a press outside
        // the ring still reach the stick. Being transparent does not stop it from being hit.
        area.GetComponent<UiRect>()->Stretch();
        area.GetComponent<Image>()->color = Color::Clear();
        auto& ringRect = *ring.GetComponent<UiRect>();
        ringRect.pivot = {0.5f, 0.5f};
        ringRect.anchoredPosition = {300, 300};
        auto& knobRect = *knob.GetComponent<UiRect>();
        // Anchored at the ring's centre, the knob's position is directly its offset from there,
        // which is what KnobAt returns.
        knobRect.anchorMin = knobRect.anchorMax = knobRect.pivot = {0.5f, 0.5f};
        knobRect.anchoredPosition = {};
        knob.GetComponent<Image>()->raycastTarget = false;
        stick.background = ring.GetComponent<UiRect>();
        stick.handle = &knobRect;
    }
    Vec2 KnobAt() const { return knob.GetComponent<UiRect>()->anchoredPosition; }

    // Parents come before their children because a child needs its parent's handle, and the stick
    // comes after the area it is added to.
    GameObject& area = Widget("StickArea", {}, {});
    GameObject& ring = Widget("Ring", {}, {200, 200}, area.handle());
    GameObject& knob = Widget("Knob", {}, {80, 80}, ring.handle());
    Joystick& stick = area.AddComponent<Joystick>();
};

// The pointer is in screen pixels, the reading has no unit and runs from -1 to 1, and the knob
// offset is in canvas units.
struct ReadingCase {
    const char* label;
    AxisOptions axis;
    float deadZone, handleRange;
    Vec2 ringSize;
    Vec2 pointer;
    Vec2 reading;
    Vec2 knob;
};

class JoystickReading : public JoystickTest, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(JoystickReading, PointerOffsetOverHalfTheRingGivesTheReadingAndKnob) {
    const ReadingCase& c = GetParam();
    stick.axisOptions = c.axis;
    stick.deadZone = c.deadZone;
    stick.handleRange = c.handleRange;
    // Set before the press, because the reading is divided by half of this size.
    ring.GetComponent<UiRect>()->sizeDelta = c.ringSize;
    Press(c.pointer);
    EXPECT_NEAR(stick.Horizontal(), c.reading.x, 1e-4f);
    EXPECT_NEAR(stick.Vertical(), c.reading.y, 1e-4f);
    EXPECT_NEAR(KnobAt().x, c.knob.x, 1e-2f);
    EXPECT_NEAR(KnobAt().y, c.knob.y, 1e-2f);
}

// One over the square root of two: the share of each axis in a diagonal of length one.
constexpr float kDiag = 0.70710678f;
// HalfRight is (350 - 300) / 100 = 0.5. AxisFilterBeforeTheCut starts at (0.9, 2): dropping y
// first leaves 0.9, whereas cutting first would leave about 0.41. A length equal to the dead zone
// still reads zero, and a longer one keeps its value, so 0.4 stays 0.4 with a zone of 0.3. The
// handle range scales only the knob: 0.5 * 100 * 0.5 = 25. The oval ring divides x by 100 and y by
// 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickReading,
    ::testing::Values(
        ReadingCase{"Centre", AxisOptions::Both, 0, 1, {200, 200}, {300, 300}, {0, 0}, {0, 0}},
        ReadingCase{"HalfRight", AxisOptions::Both, 0, 1, {200, 200}, {350, 300}, {0.5f, 0}, {50, 0}},
        ReadingCase{"BeyondTheRingIsCutToOne", AxisOptions::Both, 0, 1, {200, 200}, {300, 500}, {0, 1}, {0, 100}},
        ReadingCase{"DiagonalCorner", AxisOptions::Both, 0, 1, {200, 200}, {400, 400}, {kDiag, kDiag}, {70.71f, 70.71f}},
        ReadingCase{"HorizontalOnly", AxisOptions::Horizontal, 0, 1, {200, 200}, {350, 380}, {0.5f, 0}, {50, 0}},
        ReadingCase{"VerticalOnly", AxisOptions::Vertical, 0, 1, {200, 200}, {350, 220}, {0, -0.8f}, {0, -80}},
        ReadingCase{"AxisFilterBeforeTheCut", AxisOptions::Horizontal, 0, 1, {200, 200}, {390, 500}, {0.9f, 0}, {90, 0}},
        ReadingCase{"InsideTheDeadZone", AxisOptions::Both, 0.3f, 1, {200, 200}, {320, 310}, {0, 0}, {0, 0}},
        ReadingCase{"OnTheDeadZoneEdge", AxisOptions::Both, 0.25f, 1, {200, 200}, {325, 300}, {0, 0}, {0, 0}},
        ReadingCase{"PastTheDeadZoneIsNotRescaled", AxisOptions::Both, 0.3f, 1, {200, 200}, {340, 300}, {0.4f, 0}, {40, 0}},
        ReadingCase{"HalfHandleRange", AxisOptions::Both, 0, 0.5f, {200, 200}, {350, 300}, {0.5f, 0}, {25, 0}},
        ReadingCase{"OvalRingDividesPerAxis", AxisOptions::Both, 0, 1, {200, 100}, {350, 325}, {0.5f, 0.5f}, {50, 25}}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(JoystickTest, ReadingsUseScreenPixelsAndTheKnobUsesCanvasUnits) {
    Screen::SetSize(540, 960);  // half the reference: the ring is 100 px wide, centred at (150, 150)
    // 25 px over a half-width of 50 px reads 0.5, and the knob moves 0.5 * 100 = 50 canvas units,
    // not 25.
    Press({175, 150});
    EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(KnobAt().x, 50, 1e-2f);
}

TEST_F(JoystickTest, TheReadingFollowsThePointerWhileHeld) {
    Press({350, 300});
    MoveTo({300, 250});
    Frame();
    EXPECT_NEAR(stick.Vertical(), -0.5f, 1e-4f);
    EXPECT_NEAR(stick.Horizontal(), 0, 1e-4f);
    MoveTo({1000, 1500});  // leaving the area keeps the drag going
    Frame();
    // The pointer is far beyond the ring, so the reading is cut to a length of one.
    EXPECT_GT(stick.Direction().Magnitude(), 0.99f);
}

struct SnapCase {
    const char* label;
    float degreesFromUp;  // clockwise, so 90 is right
    float horizontal, vertical;
};

class JoystickSnap : public JoystickTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(JoystickSnap, BothAxesSnapByTheAngleFromUp) {
    stick.snapX = stick.snapY = true;
    const float a = GetParam().degreesFromUp * kDeg2Rad;
    // Sine for x and cosine for y make the angle run clockwise from up. The length of 50 stays
    // inside the ring.
    Press(Vec2{300, 300} + Vec2{std::sin(a), std::cos(a)} * 50);
    // Exact comparison works because snapping yields only -1, 0 or 1.
    EXPECT_EQ(stick.Horizontal(), GetParam().horizontal);
    EXPECT_EQ(stick.Vertical(), GetParam().vertical);
}

// Horizontal is zero within 22.5 degrees of up or down, and vertical is zero between 67.5 and
// 112.5. Between those bands both axes are set. At 340 the stick is 20 degrees from up, so only
// vertical counts.
INSTANTIATE_TEST_SUITE_P(
    Angles, JoystickSnap,
    ::testing::Values(SnapCase{"Up", 0, 0, 1}, SnapCase{"Below22_5", 22.4f, 0, 1}, SnapCase{"Above22_5", 22.6f, 1, 1},
                      SnapCase{"Below67_5", 67.4f, 1, 1}, SnapCase{"Above67_5", 67.6f, 1, 0},
                      SnapCase{"Right", 90, 1, 0}, SnapCase{"Below112_5", 112.4f, 1, 0},
                      SnapCase{"Above112_5", 112.6f, 1, -1}, SnapCase{"Below157_5", 157.4f, 1, -1},
                      SnapCase{"Above157_5", 157.6f, 0, -1}, SnapCase{"LeftDownDiagonal", 225, -1, -1},
                      SnapCase{"Left", 270, -1, 0}, SnapCase{"UpLeftNearVertical", 340, 0, 1}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(JoystickTest, OneAxisSnapsBySignAndZeroStaysZero) {
    stick.axisOptions = AxisOptions::Horizontal;
    stick.snapX = true;
    // The offset is (-10, 100), under 6 degrees from up. Snapping by angle would give a horizontal
    // of 0, while the sign gives -1.
    Press({290, 400});  // steep, but only the horizontal axis counts
    EXPECT_EQ(stick.Horizontal(), -1);
    EXPECT_EQ(stick.Vertical(), 0);
    Release({290, 400});
    stick.axisOptions = AxisOptions::Vertical;
    stick.snapY = true;
    // A press at the exact centre has no sign to snap to, so it must stay 0 and not become 1.
    Press({300, 300});
    EXPECT_EQ(stick.Vertical(), 0);
    // The offset is now (200, -10): the small downward part alone decides.
    MoveTo({500, 290});
    Frame();
    EXPECT_EQ(stick.Vertical(), -1);
    EXPECT_EQ(stick.Horizontal(), 0);
}

TEST_F(JoystickTest, ThePrimaryReleaseRecentresOneTenthOfASecondLater) {
    Press({350, 300});
    Release({350, 300});
    // Until the delay has passed, the last reading and knob position stay as they were.
    Frame(5);  // 0.083 s after the release
    EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(KnobAt().x, 50, 1e-2f);
    Frame();  // 0.1 s
    EXPECT_EQ(stick.Horizontal(), 0);
    EXPECT_EQ(KnobAt(), (Vec2{0, 0}));
}

TEST_F(JoystickTest, ThePendingRecentreIsDroppedByANewPress) {
    Press({350, 300});
    Release({350, 300});
    Frame(2);
    Press({300, 360});
    // By now well over 0.1 s have passed since the release, so a recentre still pending would have
    // cleared the reading.
    Frame(10);
    EXPECT_NEAR(stick.Vertical(), 0.6f, 1e-4f);
    EXPECT_TRUE(stick.isHeld());
}

TEST_F(JoystickTest, TheRecentreDelayRunsOnScaledTime) {
    Press({350, 300});
    Release({350, 300});
    // At half speed a frame adds 1/120 s of game time, so the 0.1 s delay takes 12 frames: after
    // 11 the reading still stands, after 13 it is gone.
    rt.time().timeScale = 0.5f;
    Frame(11);  // 0.092 s real, 0.046 s game
    EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-4f);
    Frame(2);
    EXPECT_EQ(stick.Horizontal(), 0);
}

TEST_F(JoystickTest, OtherPointerButtonsAreIgnored) {
    Press({350, 300}, 1);
    EXPECT_EQ(stick.Horizontal(), 0);
    EXPECT_FALSE(stick.isHeld());
    Release({350, 300}, 1);

    Press({350, 300});
    // The buttons share one pointer position, so this press also moves the held drag to (300,
    // 380), which reads 80 / 100 = 0.8 upwards.
    Press({300, 380}, 2);   // middle press and release while the primary is held
    Release({300, 380}, 2);
    Frame(10);
    EXPECT_TRUE(stick.isHeld());
    EXPECT_NEAR(stick.Horizontal(), 0, 1e-4f);  // the drag still follows the one pointer
    EXPECT_NEAR(stick.Vertical(), 0.8f, 1e-4f);
}

/// The game's kind of stick: the ring jumps to where the thumb lands.
class FloatingStick : public Joystick {
public:
    void OnPointerDown(const PointerEvent& e) override {
        // The ring has to move before the base class runs, since that measures the press from the
        // ring's centre. In the other order the reading would start from the ring's old place.
        // Other buttons leave the ring alone.
        if (e.button == 0) background->anchoredPosition = ScreenPointToLocal(e.position);
        Joystick::OnPointerDown(e);
    }
};

class FloatingStickTest : public ui_testing::UiFixture {
protected:
    FloatingStickTest() {
        auto& ringRect = *ring.GetComponent<UiRect>();
        ringRect.anchorMin = ringRect.anchorMax = ringRect.pivot = {0.5f, 0.5f};  // anchored mid-area
        ringRect.anchoredPosition = {};
        // No knob is assigned in this fixture, so the stick has to work with a ring alone.
        stick.background = &ringRect;
    }
    GameObject& area = Widget("StickArea", {100, 100}, {800, 800});
    GameObject& ring = Widget("Ring", {}, {200, 200}, area.handle());
    FloatingStick& stick = area.AddComponent<FloatingStick>();
};

TEST_F(FloatingStickTest, ASubclassMovesTheRingToThePressAndReadsFromThere) {
    Screen::SetSize(540, 960);  // a scaled canvas: the area spans 50…450 px
    Press({150, 400});
    EXPECT_NEAR(ring.GetComponent<UiRect>()->ScreenRect().center().x, 150, 1e-2f);
    EXPECT_NEAR(ring.GetComponent<UiRect>()->ScreenRect().center().y, 400, 1e-2f);
    EXPECT_NEAR(stick.Horizontal(), 0, 1e-4f);
    // The ring is 100 px wide on this screen, so 25 px from the new centre reads 0.5.
    MoveTo({175, 400});
    Frame();
    EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-4f);
}

}  // namespace
