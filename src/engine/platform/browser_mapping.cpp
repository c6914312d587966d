#include "engine/platform/browser_mapping.hpp"

#include <algorithm>
#include <cmath>

namespace engine::browser {

KeyCode KeyFromCode(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<KeyCode>(code[3] - 'A' + 'a');
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return static_cast<KeyCode>(code[5]);
    struct Named {
        std::string_view code;
        KeyCode key;
    };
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
    const double limit = std::max(maxSide, 1);
    if (const double longer = std::max(w, h); longer > limit) {
        w = w * limit / longer;
        h = h * limit / longer;
    }
    return {std::max(1, static_cast<int>(std::lround(w))), std::max(1, static_cast<int>(std::lround(h)))};
}

Vec2 CssToPixels(Vec2 css, Vec2 cssSize, PixelSize pixels) {
    if (!(cssSize.x > 0) || !(cssSize.y > 0)) return {};
    const float sx = static_cast<float>(pixels.width) / cssSize.x, sy = static_cast<float>(pixels.height) / cssSize.y;
    return {math::Clamp(css.x, 0.0f, cssSize.x) * sx, (cssSize.y - math::Clamp(css.y, 0.0f, cssSize.y)) * sy};
}

}  // namespace engine::browser
