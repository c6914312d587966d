/*
 * Writes input as text by difference: each captured frame is compared with the pointer position,
 * buttons and keys remembered from the one before, and only changes become lines. A line holds the
 * frame number, a verb and its argument, so a frame in which nothing changed adds nothing but
 * still advances the number. Capture must therefore run exactly once per frame, or every later
 * line lands on the wrong one.
 */
#include "match/replay_input_tape.hpp"

#include <cstdio>

namespace Zendrik {

namespace {

/// The scripted-input name of every key a script can play; empty for keys it cannot name.
std::string KeyName(engine::KeyCode key) {
    using engine::KeyCode;
    // Letters and digits have key codes equal to their characters, so the code itself is the
    // one-letter name.
    const auto code = static_cast<unsigned>(key);
    if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9')) return std::string(1, static_cast<char>(code));
    switch (key) {
    case KeyCode::Space: return "space";
    case KeyCode::Return: return "return";
    case KeyCode::Escape: return "escape";
    case KeyCode::Backspace: return "backspace";
    case KeyCode::Delete: return "delete";
    case KeyCode::Tab: return "tab";
    case KeyCode::LeftArrow: return "left";
    case KeyCode::RightArrow: return "right";
    case KeyCode::UpArrow: return "up";
    case KeyCode::DownArrow: return "down";
    case KeyCode::Home: return "home";
    case KeyCode::End: return "end";
    case KeyCode::KeypadPlus: return "kp_plus";
    case KeyCode::KeypadMinus: return "kp_minus";
    case KeyCode::KeypadEnter: return "kp_enter";
    case KeyCode::LeftShift: return "shift";
    case KeyCode::LeftControl: return "ctrl";
    case KeyCode::F11: return "f11";
    default: return {};
    }
}

}  // namespace

void ReplayInputTape::Line(const char* verb, const std::string& what) {
    lines_ += std::to_string(frame_);
    lines_ += ' ';
    lines_ += verb;
    lines_ += ' ';
    lines_ += what;
    lines_ += '\n';
}

void ReplayInputTape::Capture(const engine::InputState& state) {
    ++frame_;
    const engine::PointerState& p = state.pointer();
    if (p.position.x != position_.x || p.position.y != position_.y) {
        char xy[64];
        // Nine significant digits bring any float back bit for bit; fewer could replay a slightly
        // different position.
        std::snprintf(xy, sizeof xy, "%.9g %.9g", static_cast<double>(p.position.x), static_cast<double>(p.position.y));
        Line("move", xy);
        position_ = p.position;
    }
    // The state says what is held now and whether it went down or up this frame; the lines give
    // the same flags back in the order that leaves it so.
    auto edges = [this](const char* down, const char* up, const std::string& what, bool was, bool held, bool wentDown,
                        bool wentUp) {
        // With both edges in one frame, the last line must match what is held now: a quick tap
        // (not held before or after) writes down then up, while a key held before and after writes
        // up then down.
        if (wentDown && wentUp) {
            if (held) {
                if (was) Line(up, what);
                Line(down, what);
            } else {
                if (!was) Line(down, what);
                Line(up, what);
            }
        } else if (held != was) {
            Line(held ? down : up, what);
        }
    };
    for (int b = 0; b < 3; ++b) {
        edges("press", "release", std::to_string(b), buttons_[b], p.held[b], p.pressed[b], p.released[b]);
        buttons_[b] = p.held[b];
    }
    for (std::size_t k = 1; k < static_cast<std::size_t>(engine::KeyCode::Count); ++k) {
        const auto key = static_cast<engine::KeyCode>(k);
        const std::string name = KeyName(key);
        // A key without a name is skipped before its remembered state is touched, as no line could
        // express it.
        if (name.empty()) continue;
        edges("key_down", "key_up", name, keys_[k], state.Key(key), state.KeyDown(key), state.KeyUp(key));
        keys_[k] = state.Key(key);
    }
}

}  // namespace Zendrik
