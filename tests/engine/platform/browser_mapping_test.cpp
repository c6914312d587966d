/*
 * Pins down how values reported by a web page become engine input: key codes, canvas size, pointer
 * positions and gamepad samples. The first tests are plain tables over stateless conversions. The
 * gamepad part builds a PadSample by hand with StandardPad and Press, and checks either the single
 * reading ReadPad makes of it or, through BrowserPads, what a run of samples and connect events
 * leaves in GamepadState. That second path has memory, so the order of Apply, events and EndFrame
 * matters there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/platform/browser_mapping.hpp"

using namespace engine;
using namespace engine::browser;

namespace {

// Matching is exact and case-sensitive: "KeyA" is a key, while "Keya", a bare "Key" and "DigitX"
// must give None rather than a code computed from whatever follows the prefix. F5 is well formed
// but has no engine key here, so it gives None too.
TEST(BrowserMapping, KeyCodesNameTheGamesKeys) {
    struct Case { const char* code; KeyCode key; };
    const Case cases[] = {
        {"KeyA", KeyCode::A}, {"KeyZ", KeyCode::Z}, {"Digit9", KeyCode::Alpha9}, {"Space", KeyCode::Space},
        {"Enter", KeyCode::Return}, {"NumpadAdd", KeyCode::KeypadPlus}, {"NumpadSubtract", KeyCode::KeypadMinus},
        {"ArrowLeft", KeyCode::LeftArrow}, {"Keya", KeyCode::None}, {"Key", KeyCode::None}, {"F5", KeyCode::None},
        {"", KeyCode::None}, {"DigitX", KeyCode::None},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyFromCode(c.code), c.key) << c.code;
}

// Size is CSS size times ratio, at least 1 and at most the limit on each side. A ratio of NaN or 0
// counts as 1. For 3000 x 1500 at 2 the product is 6000 x 3000; both sides are then scaled by
// 4096/6000, giving 4096 x 2048, since clamping only the width would stretch the picture.
TEST(BrowserMapping, TheCanvasIsSharpAtTheDeviceRatioAndNeverEmptyOrOverTheLimit) {
    struct Case { Vec2 css; double ratio; int w, h; };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {{390, 844}, 3, 1170, 2532},     // a phone in portrait
        {{844, 390}, 3, 2532, 1170},     // and turned
        {{1280, 720}, 1, 1280, 720},
        {{0.2f, 0}, 2, 1, 1},            // a window squeezed to nothing
        {{390, 844}, nan, 390, 844},     // a page that reports no ratio
        {{390, 844}, 0, 390, 844},
        {{3000, 1500}, 2, 4096, 2048},   // past the GPU's limit: scaled down, aspect kept
    };
    for (const Case& c : cases) {
        const PixelSize p = CanvasPixels(c.css, c.ratio, 4096);
        EXPECT_EQ(p.width, c.w) << c.css.x << "x" << c.css.y << "@" << c.ratio;
        EXPECT_EQ(p.height, c.h) << c.css.x << "x" << c.css.y << "@" << c.ratio;
    }
}

// Page y grows downwards and pixel y upwards, so y is flipped before scaling. With a scale of 3,
// the point (100, 800) gives x = 300 and y = (844 - 800) * 3 = 132.
TEST(BrowserMapping, PagePointsBecomePixelsFromTheBottomLeft) {
    const PixelSize pixels{1170, 2532};
    const Vec2 css{390, 844};
    const Vec2 topLeft = CssToPixels({0, 0}, css, pixels);
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 2532);
    const Vec2 p = CssToPixels({100, 800}, css, pixels);
    EXPECT_FLOAT_EQ(p.x, 300);
    EXPECT_FLOAT_EQ(p.y, 132);
    // Unclamped this would be (-150, -168); both coordinates stop at the canvas edge.
    const Vec2 outside = CssToPixels({-50, 900}, css, pixels);  // a finger dragged off the canvas
    EXPECT_FLOAT_EQ(outside.x, 0);
    EXPECT_FLOAT_EQ(outside.y, 0);
}

// ---- Gamepads ---------------------------------------------------------------------------

PadSample StandardPad(std::string id = "Test pad (STANDARD GAMEPAD)") {
    PadSample s;
    s.id = std::move(id);
    s.standard = true;
    s.axisCount = 4;
    s.buttonCount = 17;
    return s;
}

// The pressed flag is derived from the value, strictly above 0.5, so a value of 0.5 or NaN leaves
// the button unpressed while still storing the value. Passing 0 releases a button pressed earlier.
void Press(PadSample& s, int button, double value = 1) {
    s.pressed[static_cast<std::size_t>(button)] = value > 0.5;
    s.buttonValues[static_cast<std::size_t>(button)] = value;
}

float AxisOf(const PadReading& r, PadAxis a) { return r.axes[static_cast<std::size_t>(a)]; }
bool ButtonOf(const PadReading& r, PadButton b) { return r.buttons[static_cast<std::size_t>(b)]; }

// Indices 6 and 7 are left out because they are the triggers, which are read as axes.
TEST(BrowserGamepad, EveryStandardButtonLandsOnItsEngineButton) {
    struct Case { int index; PadButton button; };
    const Case cases[] = {
        {0, PadButton::A}, {1, PadButton::B}, {2, PadButton::X}, {3, PadButton::Y},
        {4, PadButton::LeftShoulder}, {5, PadButton::RightShoulder}, {8, PadButton::Back}, {9, PadButton::Start},
        {10, PadButton::LeftStick}, {11, PadButton::RightStick}, {12, PadButton::DpadUp}, {13, PadButton::DpadDown},
        {14, PadButton::DpadLeft}, {15, PadButton::DpadRight}, {16, PadButton::Guide},
    };
    for (const Case& c : cases) {
        PadSample s = StandardPad();
        Press(s, c.index);
        const PadReading r = ReadPad(s);
        // Checks every engine button, not just the expected one, so an index that also lights a
        // second button fails.
        for (std::size_t b = 0; b < r.buttons.size(); ++b)
            EXPECT_EQ(r.buttons[b], static_cast<PadButton>(b) == c.button) << "browser button " << c.index << ", engine " << b;
    }
}

TEST(BrowserGamepad, SticksTurnUpPositiveAndTriggersComeFromButtonValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::array<double, 4> axes;
        double lt, rt;
        float leftX, leftY, rightX, rightY, leftTrigger, rightTrigger;
    };
    const Case cases[] = {
        {"at rest", {0, 0, 0, 0}, 0, 0, 0, 0, 0, 0, 0, 0},
        {"left stick up (page y -1)", {0, -1, 0, 0}, 0, 0, 0, 1, 0, 0, 0, 0},
        {"left stick down-right", {0.5, 0.8, 0, 0}, 0, 0, 0.5f, -0.8f, 0, 0, 0, 0},
        {"right stick up-left", {0, 0, -0.25, -0.75}, 0, 0, 0, 0, -0.25f, 0.75f, 0, 0},
        {"triggers half and full", {0, 0, 0, 0}, 0.5, 1, 0, 0, 0, 0, 0.5f, 1},
        {"a trigger past its range", {0, 0, 0, 0}, -0.2, 1.7, 0, 0, 0, 0, 0, 1},
        {"NaN from a confused driver", {nan, nan, 0, 0}, nan, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        PadSample s = StandardPad();
        std::copy(c.axes.begin(), c.axes.end(), s.axes.begin());
        // At 0.5 the pressed flag stays false, so the half-pulled case passes only if the trigger
        // is taken from the button's value.
        Press(s, 6, c.lt);
        Press(s, 7, c.rt);
        const PadReading r = ReadPad(s);
        EXPECT_FLOAT_EQ(AxisOf(r, PadAxis::LeftX), c.leftX) << c.what;
        EXPECT_FLOAT_EQ(AxisOf(r, PadAxis::LeftY), c.leftY) << c.what;
        EXPECT_FLOAT_EQ(AxisOf(r, PadAxis::RightX), c.rightX) << c.what;
        EXPECT_FLOAT_EQ(AxisOf(r, PadAxis::RightY), c.rightY) << c.what;
        EXPECT_FLOAT_EQ(AxisOf(r, PadAxis::LeftTrigger), c.leftTrigger) << c.what;
        EXPECT_FLOAT_EQ(AxisOf(r, PadAxis::RightTrigger), c.rightTrigger) << c.what;
    }
}

// Without the standard layout the meaning of later axes and buttons is unknown, so they must read
// as nothing.
TEST(BrowserGamepad, AnotherLayoutGivesOneStickAndFourButtonsOnly) {
    PadSample s = StandardPad("Odd flight stick");
    s.standard = false;
    s.axisCount = 6;
    s.buttonCount = 20;
    // The axes past the first two are at full deflection and all 20 buttons are held, so anything
    // that leaks through shows up as non-zero.
    s.axes = {0.6, -0.9, 1, 1, 1, 1};
    for (int b = 0; b < 20; ++b) Press(s, b);
    const PadReading r = ReadPad(s);
    EXPECT_FLOAT_EQ(AxisOf(r, PadAxis::LeftX), 0.6f);
    EXPECT_FLOAT_EQ(AxisOf(r, PadAxis::LeftY), 0.9f);
    for (PadAxis a : {PadAxis::RightX, PadAxis::RightY, PadAxis::LeftTrigger, PadAxis::RightTrigger})
        EXPECT_EQ(AxisOf(r, a), 0) << static_cast<int>(a);
    for (std::size_t b = 0; b < r.buttons.size(); ++b) {
        const auto button = static_cast<PadButton>(b);
        const bool face = button == PadButton::A || button == PadButton::B || button == PadButton::X || button == PadButton::Y;
        EXPECT_EQ(r.buttons[b], face) << b;
    }
}

TEST(BrowserGamepad, ReadingsPastTheReportedCountsAreAbsent) {
    PadSample s = StandardPad();
    s.axisCount = 1;   // a pad with one axis and two buttons
    s.buttonCount = 2;
    s.axes = {0.5, 1, 1, 1};
    // Presses all 17 although only two are reported: B at index 1 is the last one that counts, X
    // at index 2 the first that must be ignored.
    for (int b = 0; b < 17; ++b) Press(s, b);
    PadReading r = ReadPad(s);
    EXPECT_FLOAT_EQ(AxisOf(r, PadAxis::LeftX), 0.5f);
    EXPECT_EQ(AxisOf(r, PadAxis::LeftY), 0);
    EXPECT_TRUE(ButtonOf(r, PadButton::B));
    EXPECT_FALSE(ButtonOf(r, PadButton::X));
    EXPECT_FALSE(ButtonOf(r, PadButton::Start));
    s.axisCount = -3;  // nonsense counts read nothing rather than out of bounds
    s.buttonCount = 1000;
    r = ReadPad(s);
    EXPECT_EQ(AxisOf(r, PadAxis::LeftX), 0);
    EXPECT_TRUE(ButtonOf(r, PadButton::Guide));
}

// Fixture for the stateful side: one tracker feeding one pad state, with four samples the tests
// edit between calls. Edits persist, so a pressed button stays held in later samples until it is
// released. Stderr logging is off during each test and switched back on afterwards.
class BrowserPadsTest : public ::testing::Test {
protected:
    void SetUp() override { log::SetStderrEnabled(false); }
    void TearDown() override { log::SetStderrEnabled(true); }
    /// One sample with the given slots filled by standard pads named after their slot.
    void Sample(std::vector<int> filled, std::size_t length) {
        std::vector<std::optional<PadSample>> slots(length);
        for (int i : filled) slots[static_cast<std::size_t>(i)] = samples[static_cast<std::size_t>(i)];
        browserPads.Apply(slots, pads);
    }
    std::array<PadSample, 4> samples{StandardPad("pad 0"), StandardPad("pad 1"), StandardPad("pad 2"), StandardPad("pad 3")};
    BrowserPads browserPads;
    GamepadState pads;
};

TEST_F(BrowserPadsTest, ASampledPadPlaysThroughTheEnginesPadState) {
    samples[0].axes[1] = -1;  // pushed up
    Press(samples[0], 7);     // right trigger
    Press(samples[0], 9);     // Start
    Sample({0}, 1);
    ASSERT_TRUE(pads.AnyConnected());
    EXPECT_EQ(pads.ActiveId(), 0);
    EXPECT_FLOAT_EQ(pads.LeftStick().y, 1);
    EXPECT_FLOAT_EQ(pads.Axis(PadAxis::RightTrigger), 1);
    EXPECT_TRUE(pads.ButtonDown(PadButton::Start));
    // Ends the frame so that the next sample is judged as a new one; ButtonDown holds only for the
    // frame of the press, Button for as long as it is held.
    pads.EndFrame();
    Sample({0}, 1);  // still held: no second press
    EXPECT_TRUE(pads.Button(PadButton::Start));
    EXPECT_FALSE(pads.ButtonDown(PadButton::Start));
    Press(samples[0], 9, 0);
    Sample({0}, 1);
    EXPECT_TRUE(pads.ButtonUp(PadButton::Start));
}

// A pad is told apart by its id as well as its slot: samples 0 and 1 differ in nothing but the id,
// yet swapping them in slot 0 must count as one pad leaving and another arriving.
TEST_F(BrowserPadsTest, APadMissingFromASampleIsUnplugged) {
    struct Case { const char* what; std::size_t length; bool otherDevice; };
    const Case cases[] = {
        {"its slot empty", 1, false},
        {"the page's list shorter", 0, false},
        {"another device in its slot", 1, true},
    };
    for (const Case& c : cases) {
        BrowserPads tracker;
        GamepadState state;
        std::vector<std::optional<PadSample>> slots{samples[0]};
        tracker.Apply(slots, state);
        // Closes the frame of the first connection, so the connection list read below is about the
        // second sample alone.
        state.EndFrame();
        slots.assign(c.length, std::nullopt);
        if (c.otherDevice) slots[0] = samples[1];
        tracker.Apply(slots, state);
        ASSERT_FALSE(state.connectionsThisFrame().empty()) << c.what;
        // Being first in the list matters in the swapped case, where the old pad's departure must
        // come before the new pad's arrival.
        EXPECT_FALSE(state.connectionsThisFrame().front().connected) << c.what;
        EXPECT_EQ(state.AnyConnected(), c.otherDevice) << c.what;
        EXPECT_TRUE(state.ActiveLostThisFrame()) << c.what << ": the pad in hand went, whatever came after";
    }
}

TEST_F(BrowserPadsTest, EventsAndSamplesAgreeWithoutDoubleCounting) {
    log::Capture capture;
    // The same slot and id as samples[0], so the sample that follows has to be recognised as this
    // pad.
    browserPads.OnConnectedEvent(0, "pad 0", true, pads);
    Sample({0}, 1);  // the same pad in the sample: still one
    EXPECT_EQ(pads.ConnectedCount(), 1u);
    // This pad exists only through its event; a sample taken now without slot 1 would unplug it.
    browserPads.OnConnectedEvent(1, "Odd stick", false, pads);
    EXPECT_TRUE(
        capture.Contains("Gamepad connected: Odd stick (no standard layout: only its first stick and four buttons work)"));
    pads.EndFrame();
    browserPads.OnDisconnectedEvent(0, pads);
    // Unlike a device swapped within one slot, the second pad was already connected when the
    // active one left, so play moves to it and no loss is reported.
    EXPECT_FALSE(pads.ActiveLostThisFrame()) << "the second pad takes over";
    EXPECT_EQ(pads.ActiveId(), 1);
    browserPads.OnDisconnectedEvent(0, pads);  // said twice: nothing more happens
    EXPECT_EQ(pads.ConnectedCount(), 1u);
    pads.EndFrame();
    // Now no pad remains to take over, so the loss is reported and the slot is forgotten.
    browserPads.DisconnectAll(pads);
    EXPECT_TRUE(pads.ActiveLostThisFrame());
    EXPECT_FALSE(browserPads.Tracked(1));
}

}  // namespace
