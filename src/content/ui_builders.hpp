#pragma once
// Short-hand for laying out widgets in scene code.
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/ui.hpp"

namespace content::ui {

struct Place {
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 position{};
    engine::Vec2 size{100, 100};
    engine::Vec2 pivot{0.5f, 0.5f};
    /// Anchored to one point of the parent (0..1 on both axes) with a fixed size.
    static Place At(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, engine::Vec2 pivot) {
        return {anchor, anchor, position, size, pivot};
    }
    static Place Fill() { return {{0, 0}, {1, 1}, {}, {0, 0}, {0.5f, 0.5f}}; }
};

/// A screen-space canvas laid out for a 1920 x 1080 landscape screen.
engine::GameObject& MakeCanvas(const std::string& name, int sortingOrder);
engine::GameObject& MakeRect(engine::GameObject& parent, const std::string& name, const Place& place);
engine::ui::TextLabel& MakeLabel(engine::GameObject& parent, const std::string& name, const Place& place,
                                 const std::string& text, float fontSize,
                                 engine::ui::TextAlignment align = engine::ui::TextAlignment::MiddleCenter,
                                 bool bold = false);
engine::ui::Image& MakeImage(engine::GameObject& parent, const std::string& name, const Place& place,
                             engine::Sprite sprite, engine::Color tint = engine::Color::White());

}  // namespace content::ui
