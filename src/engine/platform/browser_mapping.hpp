#pragma once
// The browser host's conversions that need no browser, so they are checked natively: key names,
// the canvas's pixel size, page coordinates → the engine's pixels, and the Gamepad API's pads.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/input/gamepad.hpp"
#include "engine/input/input.hpp"

namespace engine::browser {

/// KeyboardEvent.code ("KeyA", "Digit9", "Space", "NumpadAdd") → KeyCode; None for keys the game
/// does not use.
KeyCode KeyFromCode(std::string_view code);

struct PixelSize {
    int width = 1, height = 1;
};
/// The drawing buffer for a canvas of `css` CSS pixels at `devicePixelRatio`: sharp on the
/// device, at least 1x1 however small the window, and no side over `maxSide` (the GPU's limit;
/// the aspect is kept).
PixelSize CanvasPixels(Vec2 css, double devicePixelRatio, int maxSide);

/// A point in CSS pixels from the canvas's top-left → drawable pixels, origin bottom-left, y up.
Vec2 CssToPixels(Vec2 css, Vec2 cssSize, PixelSize pixels);

/// One pad in one sample of the page's Gamepad API (navigator.getGamepads()).
struct PadSample {
    static constexpr int kMaxReadings = 64;  // what the browser bindings hold per pad
    std::string id;       // the browser's name for the device
    bool standard = false;  // `mapping` is "standard": the W3C layout
    int axisCount = 0, buttonCount = 0;
    std::array<double, kMaxReadings> axes{};
    std::array<double, kMaxReadings> buttonValues{};  // 0..1; analog on triggers
    std::array<bool, kMaxReadings> pressed{};
};

/// A sample read as the engine's pad: axes up-positive, triggers 0..1, buttons held or not.
struct PadReading {
    std::array<float, static_cast<std::size_t>(PadAxis::Count)> axes{};
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> buttons{};
};

/// The standard layout (buttons 0 A, 1 B, 2 X, 3 Y, 4/5 shoulders, 6/7 triggers, 8 Back,
/// 9 Start, 10/11 stick presses, 12-15 D-pad, 16 Guide; axes 0/1 and 2/3 the sticks, y down
/// positive) → the engine's pad. A pad of any other layout gives only what nearly every pad puts
/// first: one stick (axes 0/1) and four face buttons (0-3); its other readings would press
/// whatever its maker put there. Readings past the sample's counts are absent.
PadReading ReadPad(const PadSample& sample);

/// Keeps the engine's pads in step with the page's: the page's slot number is the pad's id.
/// A pad reported connected, or found in a sample, joins; one reported gone, or missing from a
/// sample (the slot empty, or the page's list shorter), leaves, which is how an unplugged pad
/// is noticed even when the page never says so.
class BrowserPads {
public:
    void OnConnectedEvent(int slot, const std::string& id, bool standard, GamepadState& pads);
    void OnDisconnectedEvent(int slot, GamepadState& pads);
    /// One sample: `slots[i]` is the page's pad in slot i, or nothing when that slot is empty.
    void Apply(const std::vector<std::optional<PadSample>>& slots, GamepadState& pads);
    /// Every pad leaves (the page lost its gamepads altogether).
    void DisconnectAll(GamepadState& pads);
    bool Tracked(int slot) const;

private:
    void Join(int slot, const std::string& id, bool standard, GamepadState& pads);
    void Leave(int slot, GamepadState& pads);
    struct Known {
        int slot = 0;
        std::string id;
    };
    std::vector<Known> known_;
};

}  // namespace engine::browser
