#include "content/menu_snake.hpp"

#include <cmath>

#include "engine/core/time.hpp"

namespace content {

void MenuSnake::LateUpdate() {
    phase_ += speed * engine::Time::deltaTime();
    const float k = 2 * 3.14159265f / wavelength;
    // The wave travels from head to tail, so the body seems to push itself forward.
    auto y = [&](float x) { return amplitude * std::sin(k * x + phase_); };
    const float headX = spacing * static_cast<float>(parts.size() - 1) * 0.5f;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        engine::ui::UiRect* part = parts[i].Get();
        if (!part) continue;
        const float x = headX - spacing * static_cast<float>(i);
        part->anchoredPosition = {x, y(x)};
        if (i == 0) part->rotation = std::atan(amplitude * k * std::cos(k * x + phase_)) * 57.29578f;
    }
    if (engine::ui::UiRect* tag = nameTag.Get()) tag->anchoredPosition = {headX, y(headX) + 70};
}

}  // namespace content
