#pragma once
// Keyboard, pointer and game controller state for the current frame, fed by the host (or by scripted input).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/input/gamepad.hpp"

namespace engine {

enum class KeyCode : std::uint16_t {
    None = 0,
    A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space = ' ',
    Return = 256, Escape, Backspace, Delete, Tab, LeftArrow, RightArrow, UpArrow, DownArrow, Home, End,
    KeypadPlus, KeypadMinus, KeypadEnter, LeftShift, RightShift, LeftControl, RightControl, F11,
    Count
};

/// Parses names used by scripted input and tests: "a", "9", "space", "return", "kp_plus", "f11".
KeyCode KeyFromName(std::string_view name);

struct PointerState {
    Vec2 position;        // pixels, origin at the bottom-left of the drawable area
    bool held[3] = {};
    bool pressed[3] = {}; // went down this frame
    bool released[3] = {};// went up this frame
};

/// A finger on the screen besides the first one (the first is the pointer), so a player can
/// steer with one finger and hold a button with another.
struct ExtraTouch {
    int id = 0;           // the host's number for the finger, stable while it is down
    Vec2 position;        // pixels, origin at the bottom-left of the drawable area
    bool held = false;
    bool pressed = false; // went down this frame
    bool released = false;// went up this frame
};

/// The whole input of one frame. Hosts call the On* feeders, then EndFrame after the frame ran.
class InputState {
public:
    void OnKey(KeyCode key, bool down);
    void OnPointerMove(Vec2 position);
    void OnPointerButton(int button, bool down);
    void OnText(std::string_view utf8);
    /// A finger other than the pointer's went down, moved (down = true) or came up. Fingers past
    /// kMaxExtraTouches are ignored.
    void OnExtraTouch(int id, Vec2 position, bool down);
    static constexpr std::size_t kMaxExtraTouches = 9;
    /// Forgets "this frame" flags; held state carries over.
    void EndFrame();
    /// Releases everything (focus lost): nothing stays stuck down.
    void ReleaseAll();

    bool Key(KeyCode k) const { return held_[Index(k)]; }
    bool KeyDown(KeyCode k) const { return down_[Index(k)]; }
    bool KeyUp(KeyCode k) const { return up_[Index(k)]; }
    const PointerState& pointer() const { return pointer_; }
    const std::string& text() const { return text_; }
    /// Fingers down now or lifted this frame, in the order they went down.
    const std::vector<ExtraTouch>& extraTouches() const { return touches_; }
    GamepadState& pads() { return pads_; }
    const GamepadState& pads() const { return pads_; }

private:
    static std::size_t Index(KeyCode k) { return static_cast<std::size_t>(k) < kCount ? static_cast<std::size_t>(k) : 0; }
    static constexpr std::size_t kCount = static_cast<std::size_t>(KeyCode::Count);
    bool held_[kCount] = {};
    bool down_[kCount] = {};
    bool up_[kCount] = {};
    PointerState pointer_;
    std::string text_;
    std::vector<ExtraTouch> touches_;
    GamepadState pads_;
};

/// Gameplay's view of the input (the process-wide state the host feeds).
struct Input {
    static InputState& State();
    static bool GetKey(KeyCode k) { return State().Key(k); }
    static bool GetKeyDown(KeyCode k) { return State().KeyDown(k); }
    static bool GetKeyUp(KeyCode k) { return State().KeyUp(k); }
    static bool GetMouseButton(int b) { return b >= 0 && b < 3 && State().pointer().held[b]; }
    static bool GetMouseButtonDown(int b) { return b >= 0 && b < 3 && State().pointer().pressed[b]; }
    static bool GetMouseButtonUp(int b) { return b >= 0 && b < 3 && State().pointer().released[b]; }
    static Vec2 mousePosition() { return State().pointer().position; }
    static const std::string& inputString() { return State().text(); }
    /// The game controllers; the first connected one plays.
    static const GamepadState& Pad() { return State().pads(); }
};

}  // namespace engine
