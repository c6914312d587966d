#pragma once
// Turns the input of each frame, as the host fed it, into scripted-input lines that feed the
// same state again: pointer moves, button and key presses and releases (a press and release
// within one frame included). Typed text and extra touch fingers are not kept: a match reads
// neither from the keyboard's text nor, on a desktop, from a second finger. Gamepads are not
// kept either (yet): their state offers only readings after the dead zone, not the raw ones.
#include <cstdint>
#include <string>

#include "engine/input/input.hpp"

namespace Zendrik {

class ReplayInputTape {
public:
    /// Notes the input of the next frame (frames count from 1, as scripted input counts them).
    void Capture(const engine::InputState& state);
    /// The lines so far, in the scripted-input format.
    const std::string& lines() const { return lines_; }
    std::int64_t frames() const { return frame_; }

private:
    void Line(const char* verb, const std::string& what);
    std::int64_t frame_ = 0;
    std::string lines_;
    engine::Vec2 position_;
    bool buttons_[3] = {};
    bool keys_[static_cast<std::size_t>(engine::KeyCode::Count)] = {};
};

}  // namespace Zendrik
