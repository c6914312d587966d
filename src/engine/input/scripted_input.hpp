#pragma once
// Frame-stamped input events, from code or a small text file, so tests and headless runs can play.
//
// File format, one event a line ('#' starts a comment):
//   <frame> move <x> <y>        primary pointer to pixel (x, y), origin bottom-left
//   <frame> press <button>      pointer button down (0 left, 1 right, 2 middle)
//   <frame> release <button>
//   <frame> key_down <name>     key names: a..z, 0..9, space, return, escape, kp_plus, kp_minus, ...
//   <frame> key_up <name>
//   <frame> text <utf-8 text>   typed text (rest of the line)
//   <frame> pad connect         a game controller comes in (the scripted pad)
//   <frame> pad disconnect      ... and is unplugged
//   <frame> pad axis <name> <v> leftx, lefty, rightx, righty: -1..1 (right and up positive);
//                               lt, rt: 0..1
//   <frame> pad press <button>  a, b, x, y, back, guide, start, ls, rs, lb, rb, up, down, left, right
//   <frame> pad release <button>
// A pad line other than connect/disconnect connects the scripted pad first if it is not in.
// Events of frame N are applied just before frame N runs (frames count from 1).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.hpp"

namespace engine {

struct ScriptedEvent {
    enum class Kind { Move, Press, Release, KeyDown, KeyUp, Text, PadConnect, PadDisconnect, PadAxis, PadPress, PadRelease } kind =
        Kind::Move;
    std::int64_t frame = 0;
    Vec2 position;
    int button = 0;
    KeyCode key = KeyCode::None;
    std::string text;
    engine::PadAxis padAxis = engine::PadAxis::Count;
    engine::PadButton padButton = engine::PadButton::Count;
    float value = 0;
};

class ScriptedInput {
public:
    /// The longest script a file may hold: far beyond any hand-written or recorded one.
    static constexpr std::uint64_t kMaxFileBytes = 64ull << 20;
    /// The id the scripted pad has in the input state: far from the small numbers hosts give.
    static constexpr std::int32_t kPadId = 1'000'000;

    void Add(ScriptedEvent e);
    /// Parses the text format; on a bad line returns a message naming the line and keeps nothing.
    std::optional<std::string> Parse(const std::string& text);
    /// Reads and parses a regular file of at most kMaxFileBytes; anything else is an error message.
    std::optional<std::string> LoadFile(const std::string& path);
    /// Feeds every event stamped `frame` into `state`.
    void Apply(std::int64_t frame, InputState& state);
    bool Empty() const { return events_.empty(); }
    std::size_t Size() const { return events_.size(); }

private:
    std::vector<ScriptedEvent> events_;  // kept sorted by frame (stable)
    std::size_t next_ = 0;
};

}  // namespace engine
