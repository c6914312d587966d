#pragma once
// Game controllers: sticks, triggers and buttons of every connected pad, fed by the host (or by
// scripted input). Several pads may be connected; the first one connected plays, and when it is
// unplugged the next oldest takes over.
//
// Axes are in the engine's orientation: a stick pushed right or up reads positive. Sticks read
// -1..1 after a round dead zone (small drift near the centre reads 0, and the rest of the travel
// is rescaled so the reading still reaches 1); triggers read 0..1.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

enum class PadButton : std::uint8_t {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// Names used by scripted input and logs: "a", "b", "x", "y", "back", "guide", "start", "ls", "rs",
/// "lb", "rb", "up", "down", "left", "right"; Count when unknown.
PadButton PadButtonFromName(std::string_view name);
/// "leftx", "lefty", "rightx", "righty", "lt", "rt"; Count when unknown.
PadAxis PadAxisFromName(std::string_view name);
constexpr bool IsTrigger(PadAxis a) { return a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger; }

struct PadConnection {
    std::int32_t id = 0;
    bool connected = false;  // false: unplugged
};

class GamepadState {
public:
    static constexpr std::size_t kMaxPads = 8;
    static constexpr float kStickDeadZone = 0.2f;
    static constexpr float kTriggerDeadZone = 0.05f;

    /// A pad came in; ids are the host's and stay the pad's own until it goes. A pad beyond
    /// kMaxPads is refused (false).
    bool OnConnected(std::int32_t id);
    void OnDisconnected(std::int32_t id);
    /// Raw reading: sticks -1..1, triggers 0..1; anything outside is clamped, NaN reads 0.
    void OnAxis(std::int32_t id, PadAxis axis, float value);
    void OnButton(std::int32_t id, PadButton button, bool down);
    void EndFrame();
    /// Releases every button and centres every axis (focus lost): nothing stays held.
    void ReleaseAll();

    bool Connected(std::int32_t id) const { return Find(id) != nullptr; }
    std::size_t ConnectedCount() const { return pads_.size(); }
    /// Some pad is connected and plays.
    bool AnyConnected() const { return !pads_.empty(); }
    /// The playing pad's id; meaningful while AnyConnected().
    std::int32_t ActiveId() const { return pads_.empty() ? -1 : pads_.front().id; }

    // The playing pad; all false or zero while none is connected.
    bool Button(PadButton b) const { return Read(b, &Pad::held); }
    bool ButtonDown(PadButton b) const { return Read(b, &Pad::down); }
    bool ButtonUp(PadButton b) const { return Read(b, &Pad::up); }
    float Axis(PadAxis a) const;
    Vec2 LeftStick() const { return Stick(PadAxis::LeftX, PadAxis::LeftY); }
    Vec2 RightStick() const { return Stick(PadAxis::RightX, PadAxis::RightY); }

    /// Pads that came or went this frame, in order.
    const std::vector<PadConnection>& connectionsThisFrame() const { return changes_; }
    /// The playing pad went away this frame and no other took its place.
    bool ActiveLostThisFrame() const { return activeLost_; }

private:
    static constexpr std::size_t kButtons = static_cast<std::size_t>(PadButton::Count);
    static constexpr std::size_t kAxes = static_cast<std::size_t>(PadAxis::Count);
    struct Pad {
        std::int32_t id = 0;
        std::array<float, kAxes> raw{};
        std::array<bool, kButtons> held{}, down{}, up{};
    };
    Pad* Find(std::int32_t id);
    const Pad* Find(std::int32_t id) const;
    bool Read(PadButton b, std::array<bool, kButtons> Pad::*which) const;
    Vec2 Stick(PadAxis x, PadAxis y) const;

    std::vector<Pad> pads_;  // in the order they connected
    std::vector<PadConnection> changes_;
    bool activeLost_ = false;
};

}  // namespace engine
