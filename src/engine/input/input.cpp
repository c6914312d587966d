/*
 * Collects the host's key, pointer, touch and text events into the state that gameplay reads
 * during a frame. Feeders update held state at once and mark an edge only when it changes;
 * EndFrame then clears edges and text, and passes the call on to the pads. ReleaseAll goes through
 * the same feeders, so a forced release looks like an ordinary one.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

KeyCode KeyFromName(std::string_view name) {
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (n.size() == 1) {
        char c = n[0];
        // Letter and digit key codes equal their lowercase ASCII values, so "A" is lowered to 'a'
        // and cast to KeyCode::A.
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c);
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(c);
        if (c == ' ') return KeyCode::Space;
    }
    struct Named { const char* name; KeyCode key; };
    static const Named table[] = {
        {"space", KeyCode::Space}, {"return", KeyCode::Return}, {"enter", KeyCode::Return},
        {"escape", KeyCode::Escape}, {"backspace", KeyCode::Backspace}, {"delete", KeyCode::Delete},
        {"tab", KeyCode::Tab}, {"left", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow},
        {"up", KeyCode::UpArrow}, {"down", KeyCode::DownArrow}, {"home", KeyCode::Home}, {"end", KeyCode::End},
        {"kp_plus", KeyCode::KeypadPlus}, {"kp_minus", KeyCode::KeypadMinus}, {"kp_enter", KeyCode::KeypadEnter},
        {"shift", KeyCode::LeftShift}, {"ctrl", KeyCode::LeftControl}, {"f11", KeyCode::F11},
    };
    for (const Named& e : table)
        if (n == e.name) return e.key;
    return KeyCode::None;
}

void InputState::OnKey(KeyCode key, bool down) {
    std::size_t i = Index(key);
    // Index sends None and out-of-range codes to slot 0, which is never set, so reading such a key
    // gives false.
    if (i == 0) return;
    if (down && !held_[i]) down_[i] = true;
    if (!down && held_[i]) up_[i] = true;
    held_[i] = down;
}

void InputState::OnPointerMove(Vec2 position) { pointer_.position = position; }

void InputState::OnPointerButton(int button, bool down) {
    if (button < 0 || button > 2) return;
    if (down && !pointer_.held[button]) pointer_.pressed[button] = true;
    if (!down && pointer_.held[button]) pointer_.released[button] = true;
    pointer_.held[button] = down;
}

void InputState::OnText(std::string_view utf8) { text_.append(utf8); }

void InputState::OnExtraTouch(int id, Vec2 position, bool down) {
    // Only held entries match: a finger lifted this frame stays listed, and if its id comes down
    // again it gets a new entry.
    auto it = std::find_if(touches_.begin(), touches_.end(), [id](const ExtraTouch& t) { return t.id == id && t.held; });
    if (it == touches_.end()) {
        // Entries lifted this frame still count towards the limit until EndFrame removes them.
        if (!down || touches_.size() >= kMaxExtraTouches) return;
        touches_.push_back(ExtraTouch{id, position, true, true, false});
        return;
    }
    it->position = position;
    if (!down) {
        it->held = false;
        it->released = true;
    }
}

void InputState::EndFrame() {
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    std::fill(std::begin(pointer_.pressed), std::end(pointer_.pressed), false);
    std::fill(std::begin(pointer_.released), std::end(pointer_.released), false);
    text_.clear();
    // Lifted touches are dropped only now, so that their released flag could be read during the
    // frame.
    std::erase_if(touches_, [](const ExtraTouch& t) { return !t.held; });
    for (ExtraTouch& t : touches_) t.pressed = false;
    pads_.EndFrame();
}

void InputState::ReleaseAll() {
    for (std::size_t i = 1; i < kCount; ++i)
        if (held_[i]) OnKey(static_cast<KeyCode>(i), false);
    for (int b = 0; b < 3; ++b) OnPointerButton(b, false);
    // With down false, OnExtraTouch edits the entry in place and never resizes touches_, so this
    // loop stays valid.
    for (ExtraTouch& t : touches_)
        if (t.held) OnExtraTouch(t.id, t.position, false);
    pads_.ReleaseAll();
}

InputState& Input::State() {
    static InputState state;
    return state;
}

}  // namespace engine
