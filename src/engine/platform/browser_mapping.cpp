/*
 * Turns what a web page reports (key names, CSS sizes and points, gamepad samples) into the
 * engine's key codes, pixels and pad state. The free functions keep no state; BrowserPads alone
 * remembers something, the slots it has joined and the device id seen in each. Connection events
 * and samples both end in Join and Leave, which change that list and GamepadState together. Apply
 * drops pads that have gone, joins new ones, then passes on each tracked pad's readings as ReadPad
 * converts them.
 */
#include "engine/platform/browser_mapping.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine::browser {

KeyCode KeyFromCode(std::string_view code) {
    // Letters and digits are computed from the last character, which relies on KeyCode holding
    // their ASCII values: "KeyA" gives 'a' (97) and "Digit9" gives '9' (57).
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<KeyCode>(code[3] - 'A' + 'a');
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return static_cast<KeyCode>(code[5]);
    struct Named {
        std::string_view code;
        KeyCode key;
    };
    // Matched by whole name. Keypad digits have no entry, so "Numpad7" falls through to None.
    static constexpr Named kTable[] = {
        {"Space", KeyCode::Space}, {"Enter", KeyCode::Return}, {"Escape", KeyCode::Escape},
        {"Backspace", KeyCode::Backspace}, {"Delete", KeyCode::Delete}, {"Tab", KeyCode::Tab},
        {"ArrowLeft", KeyCode::LeftArrow}, {"ArrowRight", KeyCode::RightArrow}, {"ArrowUp", KeyCode::UpArrow},
        {"ArrowDown", KeyCode::DownArrow}, {"Home", KeyCode::Home}, {"End", KeyCode::End},
        {"NumpadAdd", KeyCode::KeypadPlus}, {"NumpadSubtract", KeyCode::KeypadMinus},
        {"NumpadEnter", KeyCode::KeypadEnter}, {"ShiftLeft", KeyCode::LeftShift}, {"ShiftRight", KeyCode::RightShift},
        {"ControlLeft", KeyCode::LeftControl}, {"ControlRight", KeyCode::RightControl}, {"F11", KeyCode::F11},
    };
    for (const Named& n : kTable)
        if (n.code == code) return n.key;
    return KeyCode::None;
}

PixelSize CanvasPixels(Vec2 css, double devicePixelRatio, int maxSide) {
    // A page can report nonsense while it lays out (0, NaN): fall back to something drawable.
    const double ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    double w = std::isfinite(css.x) && css.x > 0 ? css.x * ratio : 1.0;
    double h = std::isfinite(css.y) && css.y > 0 ? css.y * ratio : 1.0;
    // A maxSide of zero or less counts as 1, so the scaling below never works with a zero or
    // negative limit.
    const double limit = std::max(maxSide, 1);
    // `longer` is taken before either side changes, so both shrink by the same factor: 1000x500
    // CSS pixels at ratio 2 with maxSide 1024 go from 2000x1000 to 1024x512.
    if (const double longer = std::max(w, h); longer > limit) {
        w = w * limit / longer;
        h = h * limit / longer;
    }
    // Rounding can still reach 0, as when a 4000x1 strip is limited to 1000 and its height becomes
    // 0.25; the floor of 1 keeps the buffer drawable.
    return {std::max(1, static_cast<int>(std::lround(w))), std::max(1, static_cast<int>(std::lround(h)))};
}

Vec2 CssToPixels(Vec2 css, Vec2 cssSize, PixelSize pixels) {
    // Written as negated comparisons so that a NaN size is turned away too, not just zero and
    // negative ones.
    if (!(cssSize.x > 0) || !(cssSize.y > 0)) return {};
    const float sx = static_cast<float>(pixels.width) / cssSize.x, sy = static_cast<float>(pixels.height) / cssSize.y;
    // The point is clamped to the canvas before y is flipped. On a 200x100 canvas with 400x200
    // pixels, CSS (100, 25) becomes (200, 150), and a point above the canvas lands on y = 200.
    return {math::Clamp(css.x, 0.0f, cssSize.x) * sx, (cssSize.y - math::Clamp(css.y, 0.0f, cssSize.y)) * sy};
}

namespace {

constexpr std::size_t Index(PadAxis a) { return static_cast<std::size_t>(a); }
constexpr std::size_t Index(PadButton b) { return static_cast<std::size_t>(b); }

// NaN and infinity become 0, so a broken reading looks like a stick at rest.
float Finite(double v) { return std::isfinite(v) ? static_cast<float>(v) : 0.0f; }

}  // namespace

PadReading ReadPad(const PadSample& sample) {
    PadReading out;
    // Counts are held to the arrays' capacity, which keeps the three readers below in bounds
    // whatever the sample claims.
    const int axisCount = std::clamp(sample.axisCount, 0, PadSample::kMaxReadings);
    const int buttonCount = std::clamp(sample.buttonCount, 0, PadSample::kMaxReadings);
    auto axis = [&](int i) { return i < axisCount ? Finite(sample.axes[static_cast<std::size_t>(i)]) : 0.0f; };
    auto pressed = [&](int i) { return i < buttonCount && sample.pressed[static_cast<std::size_t>(i)]; };
    auto value = [&](int i) { return i < buttonCount ? Finite(sample.buttonValues[static_cast<std::size_t>(i)]) : 0.0f; };

    // The page's y grows downward; the engine's stick reads up as positive.
    out.axes[Index(PadAxis::LeftX)] = axis(0);
    out.axes[Index(PadAxis::LeftY)] = -axis(1);
    static constexpr PadButton kFace[] = {PadButton::A, PadButton::B, PadButton::X, PadButton::Y};
    for (int i = 0; i < 4; ++i) out.buttons[Index(kFace[i])] = pressed(i);
    // The right stick, triggers and remaining buttons keep their initial zero and false.
    if (!sample.standard) return out;

    out.axes[Index(PadAxis::RightX)] = axis(2);
    out.axes[Index(PadAxis::RightY)] = -axis(3);
    // Triggers come from the analog value of buttons 6 and 7, which is why kRest skips those two
    // indices.
    out.axes[Index(PadAxis::LeftTrigger)] = std::clamp(value(6), 0.0f, 1.0f);
    out.axes[Index(PadAxis::RightTrigger)] = std::clamp(value(7), 0.0f, 1.0f);
    struct Standard {
        int index;
        PadButton button;
    };
    static constexpr Standard kRest[] = {
        {4, PadButton::LeftShoulder}, {5, PadButton::RightShoulder}, {8, PadButton::Back},      {9, PadButton::Start},
        {10, PadButton::LeftStick},   {11, PadButton::RightStick},   {12, PadButton::DpadUp},   {13, PadButton::DpadDown},
        {14, PadButton::DpadLeft},    {15, PadButton::DpadRight},    {16, PadButton::Guide},
    };
    for (const Standard& s : kRest) out.buttons[Index(s.button)] = pressed(s.index);
    return out;
}

bool BrowserPads::Tracked(int slot) const {
    return std::any_of(known_.begin(), known_.end(), [slot](const Known& k) { return k.slot == slot; });
}

void BrowserPads::Join(int slot, const std::string& id, bool standard, GamepadState& pads) {
    // Joining a tracked slot does nothing, so Apply can call this for every pad in every sample.
    if (Tracked(slot)) return;
    const std::string name = id.empty() ? "unnamed pad" : id;
    // The slot is recorded only once GamepadState accepts it. A refused pad stays untracked, and
    // the next sample tries it again.
    if (!pads.OnConnected(slot)) {
        Log("Gamepad ignored: {0} pads are connected already", GamepadState::kMaxPads);
        return;
    }
    // Keeps the raw id, not the display name: Apply compares it with the sample's id, and a
    // substituted name would make a nameless pad leave at every sample.
    known_.push_back({slot, id});
    if (standard) Log("Gamepad connected: {0}", name);
    else Log("Gamepad connected: {0} (no standard layout: only its first stick and four buttons work)", name);
}

void BrowserPads::Leave(int slot, GamepadState& pads) {
    auto it = std::find_if(known_.begin(), known_.end(), [slot](const Known& k) { return k.slot == slot; });
    // An unknown slot is ignored, so a disconnect event followed by a sample without the pad
    // reports the departure once.
    if (it == known_.end()) return;
    known_.erase(it);
    pads.OnDisconnected(slot);
    Log("Gamepad disconnected");
}

void BrowserPads::OnConnectedEvent(int slot, const std::string& id, bool standard, GamepadState& pads) {
    // Another device in a slot we still hold: the old one went without a word.
    auto it = std::find_if(known_.begin(), known_.end(), [slot](const Known& k) { return k.slot == slot; });
    if (it != known_.end() && it->id != id) Leave(slot, pads);
    Join(slot, id, standard, pads);
}

void BrowserPads::OnDisconnectedEvent(int slot, GamepadState& pads) { Leave(slot, pads); }

void BrowserPads::DisconnectAll(GamepadState& pads) {
    while (!known_.empty()) Leave(known_.front().slot, pads);
}

void BrowserPads::Apply(const std::vector<std::optional<PadSample>>& slots, GamepadState& pads) {
    // Gone first, so a pad that came back in another slot is not refused for want of room.
    for (std::size_t i = known_.size(); i-- > 0;) {
        const Known k = known_[i];
        const bool present = k.slot >= 0 && static_cast<std::size_t>(k.slot) < slots.size() &&
                             slots[static_cast<std::size_t>(k.slot)].has_value();
        // A different id in the same slot counts as gone; the loop below then joins the newcomer
        // within the same call. The slot is read only when `present` holds.
        if (!present || slots[static_cast<std::size_t>(k.slot)]->id != k.id) Leave(k.slot, pads);
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) continue;
        const PadSample& sample = *slots[i];
        const int slot = static_cast<int>(i);
        Join(slot, sample.id, sample.standard, pads);
        // Join may have been refused for want of room, and readings go only to pads that were
        // accepted.
        if (!Tracked(slot)) continue;
        const PadReading reading = ReadPad(sample);
        for (std::size_t a = 0; a < reading.axes.size(); ++a) pads.OnAxis(slot, static_cast<PadAxis>(a), reading.axes[a]);
        for (std::size_t b = 0; b < reading.buttons.size(); ++b)
            pads.OnButton(slot, static_cast<PadButton>(b), reading.buttons[b]);
    }
}

}  // namespace engine::browser
