// Pads in the engine's input: the dead zones, which pad plays, button edges, unplugging, and the
// scripted pad lines that let headless runs drive one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/input/gamepad.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"

using namespace engine;

// The dead zone is 0.2 of the travel, measured on the stick's length, and what lies beyond it is
// stretched back to 0..1: 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The length is capped at 1, so {1, 1}
// reads 0.7071 on each axis.
TEST(GamepadState, SticksHaveARoundDeadZoneAndStillReachFullTravel) {
    struct Case { Vec2 raw; Vec2 expected; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{0.1f, 0.1f}, {0, 0}},           // drift
        {{0.19f, 0}, {0, 0}},
        {{0.6f, 0}, {0.5f, 0}},           // rescaled past the dead zone
        {{1, 0}, {1, 0}},
        {{0, -1}, {0, -1}},
        {{1, 1}, {0.70710678f, 0.70710678f}},  // a diagonal at the rim keeps its direction, at full
        {{5, 0}, {1, 0}},                 // clamped
        {{nan, 0.6f}, {0, 0.5f}},         // a broken reading counts as centred
    };
    for (const Case& c : cases) {
        // Each case gets its own state, so no reading carries over from the one before.
        GamepadState pads;
        pads.OnConnected(3);
        pads.OnAxis(3, PadAxis::LeftX, c.raw.x);
        pads.OnAxis(3, PadAxis::LeftY, c.raw.y);
        const Vec2 s = pads.LeftStick();
        EXPECT_NEAR(s.x, c.expected.x, 1e-5f) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(s.y, c.expected.y, 1e-5f) << c.raw.x << "," << c.raw.y;
        // Axis gives the same filtered value as LeftStick, so a stick axis depends on its partner
        // too: for {1, 1} it reads 0.7071, not 1.
        EXPECT_NEAR(pads.Axis(PadAxis::LeftX), c.expected.x, 1e-5f);
    }
    GamepadState pads;
    pads.OnConnected(1);
    pads.OnAxis(1, PadAxis::RightTrigger, -0.5f);
    EXPECT_EQ(pads.Axis(PadAxis::RightTrigger), 0) << "triggers never read below 0";
    pads.OnAxis(1, PadAxis::RightTrigger, 1);
    EXPECT_FLOAT_EQ(pads.Axis(PadAxis::RightTrigger), 1);
}

// Order of connection decides which pad plays, not the id: 7 is plugged in before 2, so 7 plays
// until it goes.
TEST(GamepadState, TheFirstConnectedPadPlaysAndTheNextTakesOverWhenItGoes) {
    GamepadState pads;
    EXPECT_FALSE(pads.Button(PadButton::A)) << "no pad: nothing held";
    pads.OnConnected(7);
    pads.OnConnected(2);
    // Pad 2 is not playing, yet its press is recorded; the takeover below finds A already held.
    pads.OnButton(2, PadButton::A, true);
    EXPECT_FALSE(pads.Button(PadButton::A)) << "the second pad does not play";
    pads.OnButton(7, PadButton::A, true);
    EXPECT_TRUE(pads.ButtonDown(PadButton::A));
    EXPECT_TRUE(pads.Button(PadButton::A));
    pads.OnButton(7, PadButton::A, true);  // repeated down: still one press
    // EndFrame clears the down and up edges and keeps what is held.
    pads.EndFrame();
    EXPECT_FALSE(pads.ButtonDown(PadButton::A));
    EXPECT_TRUE(pads.Button(PadButton::A));
    pads.OnButton(7, PadButton::A, false);
    EXPECT_TRUE(pads.ButtonUp(PadButton::A));
    // Closes the frame, so the unplugging below is the only entry in this frame's connections.
    pads.EndFrame();

    pads.OnDisconnected(7);
    EXPECT_EQ(pads.ActiveId(), 2);
    EXPECT_FALSE(pads.ActiveLostThisFrame()) << "another pad took over";
    EXPECT_TRUE(pads.Button(PadButton::A)) << "the one that took over reads as it is";
    ASSERT_EQ(pads.connectionsThisFrame().size(), 1u);
    EXPECT_FALSE(pads.connectionsThisFrame()[0].connected);
    pads.EndFrame();
    // With no pad left to take over, this unplugging counts as losing the active one.
    pads.OnDisconnected(2);
    EXPECT_TRUE(pads.ActiveLostThisFrame());
    EXPECT_FALSE(pads.AnyConnected());
    EXPECT_FALSE(pads.Button(PadButton::A));
    pads.OnDisconnected(2);  // twice: nothing more happens
    // A button event does not plug a pad in: for an id that is not connected it is dropped.
    pads.OnButton(2, PadButton::B, true);
    EXPECT_EQ(pads.ConnectedCount(), 0u);
}

TEST(GamepadState, RefusesPadsBeyondItsLimitAndReleasesEverythingOnFocusLoss) {
    GamepadState pads;
    for (std::size_t i = 0; i < GamepadState::kMaxPads; ++i) EXPECT_TRUE(pads.OnConnected(static_cast<std::int32_t>(i)));
    // A refused pad is reported by the return value and leaves the count at the limit.
    EXPECT_FALSE(pads.OnConnected(99));
    EXPECT_EQ(pads.ConnectedCount(), GamepadState::kMaxPads);

    InputState input;
    input.pads().OnConnected(1);
    input.pads().OnButton(1, PadButton::RightShoulder, true);
    input.pads().OnAxis(1, PadAxis::LeftX, 1);
    // Ends the frame of the press, so the ButtonUp below can only come from ReleaseAll.
    input.EndFrame();
    // Releasing goes through the normal up edge, so code waiting for ButtonUp still sees one; the
    // stick returns to centre.
    input.ReleaseAll();
    EXPECT_FALSE(input.pads().Button(PadButton::RightShoulder));
    EXPECT_TRUE(input.pads().ButtonUp(PadButton::RightShoulder));
    EXPECT_EQ(input.pads().LeftStick().x, 0);
    EXPECT_TRUE(input.pads().AnyConnected()) << "the pad is still plugged in";
}

TEST(ScriptedPad, LinesDriveThePadFrameByFrame) {
    ScriptedInput script;
    // Parse returns the error text, or nullopt when every line was taken. LT passes in capitals
    // here, as rt does in small letters in the test below.
    ASSERT_EQ(script.Parse("2 pad axis leftx 0.8\n2 pad axis LT 1\n3 pad press a\n4 pad release a\n5 pad disconnect\n"),
              std::nullopt);
    InputState input;
    script.Apply(1, input);
    EXPECT_FALSE(input.pads().AnyConnected());
    script.Apply(2, input);
    EXPECT_TRUE(input.pads().Connected(ScriptedInput::kPadId)) << "a pad line plugs the scripted pad in";
    // The scripted value goes through the same dead zone as a real pad's: (0.8 - 0.2) / 0.8 =
    // 0.75.
    EXPECT_NEAR(input.pads().LeftStick().x, 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(input.pads().Axis(PadAxis::LeftTrigger), 1);
    // Edges last until EndFrame, so each scripted frame is closed before the next one is applied.
    input.EndFrame();
    script.Apply(3, input);
    EXPECT_TRUE(input.pads().ButtonDown(PadButton::A));
    input.EndFrame();
    script.Apply(4, input);
    EXPECT_TRUE(input.pads().ButtonUp(PadButton::A));
    input.EndFrame();
    script.Apply(5, input);
    EXPECT_TRUE(input.pads().ActiveLostThisFrame());
}

// A script refuses axis values out of range, while OnAxis clamps them: sticks take -1 to 1,
// triggers 0 to 1. Trailing characters, as in 0.5x, and nan are refused as well.
TEST(ScriptedPad, BadLinesAreNamedAndNothingIsKept) {
    struct Case { const char* line; const char* message; };
    const Case cases[] = {
        {"3 pad", "input line 1: missing pad event (connect, disconnect, axis, press or release)"},
        {"3 pad wiggle", "input line 1: unknown pad event 'wiggle'"},
        {"3 pad press z", "input line 1: unknown pad button 'z'"},
        {"3 pad axis middlex 0.5", "input line 1: unknown pad axis 'middlex'"},
        {"3 pad axis leftx", "input line 1: missing value for pad axis 'leftx'"},
        {"3 pad axis leftx 1.5", "input line 1: pad axis 'leftx' takes a number from -1 to 1, got '1.5'"},
        {"3 pad axis rt -0.2", "input line 1: pad axis 'rt' takes a number from 0 to 1, got '-0.2'"},
        {"3 pad axis lefty nan", "input line 1: pad axis 'lefty' takes a number from -1 to 1, got 'nan'"},
        {"3 pad axis lefty 0.5x", "input line 1: pad axis 'lefty' takes a number from -1 to 1, got '0.5x'"},
        {"3 pad press a b", "input line 1: unexpected 'b' after the 'pad' event"},
    };
    for (const Case& c : cases) {
        ScriptedInput script;
        ASSERT_EQ(script.Parse("1 pad connect\n").value_or(""), "");
        const std::size_t before = script.Size();
        const std::string text = std::string(c.line) + "\n";
        std::optional<std::string> error = script.Parse(text);
        EXPECT_EQ(error.value_or("<no error>"), c.message) << c.line;
        EXPECT_EQ(script.Size(), before) << c.line;
    }
}
