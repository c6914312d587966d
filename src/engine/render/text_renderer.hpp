#pragma once
// Text placed in the field, drawn with the sprites (names floating over the snakes): centred on
// its object's position by default, sized in world units, sorted like a sprite.
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/render/text_layout.hpp"
#include "engine/render/text_mesh.hpp"

namespace engine {

class TextRenderer : public Component {
public:
    std::string text;
    Color color = Color::White();
    /// Em size in world units.
    float fontSize = 0.5f;
    bool bold = false;
    /// Off for anything a player typed.
    bool richText = true;
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    /// Widths and offsets in world units.
    TextEffects effects{true, Color::Black(), 0.04f, false, {0, 0, 0, 0.5f}, {0.03f, -0.03f}};
    int sortingOrder = 0;
};

}  // namespace engine
