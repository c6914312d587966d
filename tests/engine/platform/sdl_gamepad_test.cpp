// A pad through SDL's game controller API, made with SDL's virtual joystick under its dummy video
// driver: plugged in, read, unplugged, as the desktop host sees a real one.
#include <gtest/gtest.h>

#ifdef SA_HAS_DESKTOP
#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/log.hpp"
#include "engine/input/gamepad.hpp"
#include "engine/platform/desktop/sdl_gamepad.hpp"

using namespace engine;

namespace {

// Matches a prefix only, since rfind with position 0 can succeed nowhere but at the start;
// whatever follows it in the line, such as a device name, is left open.
bool LoggedStartingWith(const log::Capture& capture, const std::string& start) {
    for (const std::string& line : capture.Lines())
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

// Holds one virtual pad and feeds its events to the state under test. A null joystick and a
// deviceIndex of -1 mean nothing is plugged in; Plug and Unplug keep the two in step, and TearDown
// relies on them to release only what is still held.
class VirtualPad : public ::testing::Test {
protected:
    void SetUp() override {
        log::SetStderrEnabled(false);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        // SDL chooses its video driver during this call, so SDL_VIDEODRIVER has to be set before
        // it.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        ASSERT_TRUE(pads.Start());
    }
    void TearDown() override {
        // Also runs when an assertion ended the test early, with the pad perhaps still plugged in;
        // after Unplug both guards skip.
        if (joystick) SDL_JoystickClose(joystick);
        if (deviceIndex >= 0) SDL_JoystickDetachVirtual(deviceIndex);
        pads.Stop();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        log::SetStderrEnabled(true);
    }
    void Plug() {
        // With the full count of axes and buttons, and no hats, the tests can use the
        // SDL_CONTROLLER_ enumerators directly as joystick indices.
        deviceIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(deviceIndex, 0) << SDL_GetError();
        // The test needs its own handle to set axes and buttons.
        joystick = SDL_JoystickOpen(deviceIndex);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        Pump();
    }
    void Unplug() {
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        SDL_JoystickDetachVirtual(deviceIndex);
        deviceIndex = -1;
        Pump();
    }
    /// What the host does once a frame: every pending event, the pads' go to the state.
    void Pump() {
        // Ends the previous frame before new events arrive, so presses, releases and a lost pad
        // from this pump can still be checked after it returns.
        state.EndFrame();
        // Values set on a virtual joystick take effect only when SDL next updates its joysticks,
        // which this does.
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads.Handle(e, state);
    }

    desktop::SdlGamepads pads;
    GamepadState state;
    SDL_Joystick* joystick = nullptr;
    int deviceIndex = -1;
};

TEST_F(VirtualPad, PluggedInItIsOpenedAndItsSticksTriggersAndButtonsFollow) {
    log::Capture capture;
    Plug();
    ASSERT_TRUE(state.AnyConnected());
    EXPECT_EQ(pads.OpenCount(), 1u);
    EXPECT_TRUE(LoggedStartingWith(capture, "Gamepad connected: "));

    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // SDL's up
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_PRESSED);
    Pump();
    // Both axes are at full deflection, (1, 1) with length 1.414; scaled back to length 1, each
    // reads 1 / 1.414 = 0.7071.
    EXPECT_NEAR(state.LeftStick().x, 0.7071f, 1e-3f);
    EXPECT_NEAR(state.LeftStick().y, 0.7071f, 1e-3f) << "up on the stick reads positive";
    EXPECT_FLOAT_EQ(state.Axis(PadAxis::RightTrigger), 1);
    EXPECT_TRUE(state.ButtonDown(PadButton::A));
    EXPECT_TRUE(state.Button(PadButton::LeftShoulder));

    // The left shoulder is not released, so it must still read as held after the next pump.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    Pump();
    EXPECT_TRUE(state.ButtonUp(PadButton::A));
    EXPECT_EQ(state.LeftStick().x, 0);
    EXPECT_TRUE(state.Button(PadButton::LeftShoulder));
}

TEST_F(VirtualPad, UnpluggedItIsClosedAndTheStateSaysSo) {
    Plug();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    Pump();
    ASSERT_TRUE(state.Button(PadButton::B));
    // Starts after Plug, so it collects only what unplugging logs.
    log::Capture capture;
    Unplug();
    EXPECT_FALSE(state.AnyConnected());
    EXPECT_TRUE(state.ActiveLostThisFrame());
    EXPECT_FALSE(state.Button(PadButton::B)) << "nothing stays held on a pad that is gone";
    EXPECT_EQ(pads.OpenCount(), 0u);
    EXPECT_TRUE(capture.Contains("Gamepad disconnected"));
}

}  // namespace
#endif
