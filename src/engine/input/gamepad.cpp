/*
 * Turns the host's controller events into per-frame state and answers reads from the pad at the
 * front of the list. Events find their pad by id and store raw axis values, held buttons and press
 * or release edges; dead zones are applied only when an axis is read. EndFrame drops the edges and
 * connection changes, so it has to run after the frame's readers.
 */
#include "engine/input/gamepad.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace engine {
namespace {

std::string Lower(std::string_view s) {
    std::string n(s);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return n;
}

}  // namespace

PadButton PadButtonFromName(std::string_view name) {
    // Must stay in PadButton's declaration order, since the index found is cast straight to the
    // enum: "lb" at index 9 gives LeftShoulder.
    static constexpr std::string_view names[] = {"a",  "b",  "x",  "y",  "back", "guide", "start", "ls",
                                                 "rs", "lb", "rb", "up", "down", "left",  "right"};
    const std::string n = Lower(name);
    for (std::size_t i = 0; i < std::size(names); ++i)
        if (n == names[i]) return static_cast<PadButton>(i);
    return PadButton::Count;
}

PadAxis PadAxisFromName(std::string_view name) {
    static constexpr std::string_view names[] = {"leftx", "lefty", "rightx", "righty", "lt", "rt"};
    const std::string n = Lower(name);
    for (std::size_t i = 0; i < std::size(names); ++i)
        if (n == names[i]) return static_cast<PadAxis>(i);
    return PadAxis::Count;
}

// The pointer holds only until pads_ next gains or loses an entry.
GamepadState::Pad* GamepadState::Find(std::int32_t id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    return it == pads_.end() ? nullptr : &*it;
}

const GamepadState::Pad* GamepadState::Find(std::int32_t id) const {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    return it == pads_.end() ? nullptr : &*it;
}

bool GamepadState::OnConnected(std::int32_t id) {
    // A repeated connect succeeds but adds no second entry or change, and the pad keeps its state.
    if (Find(id)) return true;
    if (pads_.size() >= kMaxPads) return false;
    pads_.push_back(Pad{id, {}, {}, {}, {}});
    changes_.push_back({id, true});
    return true;
}

void GamepadState::OnDisconnected(std::int32_t id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    // Taken before the erase, which invalidates the iterator and moves the next oldest pad to the
    // front.
    const bool wasActive = it == pads_.begin();
    pads_.erase(it);
    changes_.push_back({id, false});
    if (wasActive && pads_.empty()) activeLost_ = true;
}

void GamepadState::OnAxis(std::int32_t id, PadAxis axis, float value) {
    Pad* p = Find(id);
    if (!p || axis == PadAxis::Count) return;
    // std::clamp would pass NaN through, as it compares false with both bounds. Infinities also
    // read 0 here, not a full push.
    if (!std::isfinite(value)) value = 0;
    p->raw[static_cast<std::size_t>(axis)] = std::clamp(value, IsTrigger(axis) ? 0.0f : -1.0f, 1.0f);
}

void GamepadState::OnButton(std::int32_t id, PadButton button, bool down) {
    Pad* p = Find(id);
    if (!p || button == PadButton::Count) return;
    const auto i = static_cast<std::size_t>(button);
    // Edges come only from a change of held, so a repeated down adds none. A press and release
    // within one frame leaves both edges set.
    if (down && !p->held[i]) p->down[i] = true;
    if (!down && p->held[i]) p->up[i] = true;
    p->held[i] = down;
}

void GamepadState::EndFrame() {
    for (Pad& p : pads_) {
        p.down.fill(false);
        p.up.fill(false);
    }
    changes_.clear();
    activeLost_ = false;
}

void GamepadState::ReleaseAll() {
    for (Pad& p : pads_) {
        // Going through OnButton gives each held button its up edge, so readers see the release.
        for (std::size_t b = 0; b < kButtons; ++b) OnButton(p.id, static_cast<PadButton>(b), false);
        p.raw.fill(0);
    }
}

bool GamepadState::Read(PadButton b, std::array<bool, kButtons> Pad::*which) const {
    if (pads_.empty() || b == PadButton::Count) return false;
    return (pads_.front().*which)[static_cast<std::size_t>(b)];
}

float GamepadState::Axis(PadAxis a) const {
    if (pads_.empty() || a == PadAxis::Count) return 0;
    if (!IsTrigger(a)) {
        const bool left = a == PadAxis::LeftX || a == PadAxis::LeftY;
        const Vec2 s = left ? LeftStick() : RightStick();
        return (a == PadAxis::LeftX || a == PadAxis::RightX) ? s.x : s.y;
    }
    const float v = pads_.front().raw[static_cast<std::size_t>(a)];
    // Rescales the travel past the dead zone to 0..1: raw 0.525 reads 0.475 / 0.95 = 0.5.
    return v <= kTriggerDeadZone ? 0.0f : (v - kTriggerDeadZone) / (1 - kTriggerDeadZone);
}

Vec2 GamepadState::Stick(PadAxis x, PadAxis y) const {
    if (pads_.empty()) return {};
    const Pad& p = pads_.front();
    const Vec2 raw{p.raw[static_cast<std::size_t>(x)], p.raw[static_cast<std::size_t>(y)]};
    const float m = raw.Magnitude();
    // Testing the length, not each axis, makes the dead zone round; it also keeps m above zero for
    // the division below.
    if (m <= kStickDeadZone) return {};
    // A diagonal pushed to the rim reads about 1.41 raw: past 1 it keeps its direction at full.
    const float scaled = std::min(1.0f, (m - kStickDeadZone) / (1 - kStickDeadZone));
    return raw * (scaled / m);
}

}  // namespace engine
