#pragma once
// A line or block of text. The renderer draws Runs() inside the object's rectangle.
#include <string>
#include <vector>

#include "engine/ui/graphic.hpp"
#include "engine/ui/rich_text.hpp"

namespace engine::ui {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

/// 0 left, 1 centre, 2 right.
inline int HorizontalPart(TextAlignment a) { return static_cast<int>(a) % 3; }
/// 0 upper, 1 middle, 2 lower.
inline int VerticalPart(TextAlignment a) { return static_cast<int>(a) / 3; }

class TextLabel : public Graphic {
public:
    // Labels usually sit on top of buttons or the field; letting presses through by default
    // keeps a score readout from swallowing the player's touches.
    TextLabel() { raycastTarget = false; }

    std::string text;
    float fontSize = 36;  // canvas units
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;

    // Readability over busy backgrounds.
    bool outline = false;
    Color outlineColor = Color::Black();
    float outlineWidth = 2;
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vec2 shadowOffset{2, -2};

    /// Off for anything a player typed: then the text is drawn exactly as written.
    bool richText = true;

    /// Keeps the text on one line inside the rectangle: a text too wide shrinks down to
    /// minFontSize (0: does not shrink) and is then cut with an ellipsis. Off, lines wrap.
    bool fitOneLine = false;
    float minFontSize = 0;

    /// The player's text size: every label's text grows by it, but only as far as the label's
    /// own box allows (never below fontSize), so a larger step cannot push text out of a panel.
    static inline float textScale = 1;
    float ScaledFontSize() const { return fontSize * textScale; }

    /// The styled runs to draw, in the label's own colour (before canvas-group alpha).
    std::vector<TextRun> Runs() const;
};

}  // namespace engine::ui
