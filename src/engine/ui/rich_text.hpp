#pragma once
// Inline markup for game-authored labels: <color=…>, <b>, nested, forgiving of mistakes.
//
//   "<color=#FFD700>Gold</color> x<b>3</b>"  →  {"Gold", gold}, {" x", base}, {"3", base, bold}
//
// A tag left open applies to the end of the text; a closing tag with nothing open, an unknown
// tag or a colour that cannot be read is shown as the characters it was written with.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::ui {

/// A stretch of text drawn with one style.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

/// Splits marked-up text into styled runs. Untagged text has `baseColor`; a colour tag replaces
/// the colour but its alpha is multiplied by the base alpha, so fading a label fades all of it.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, bool baseBold = false);

/// The whole text as one run, nothing interpreted (player-typed text goes this way).
std::vector<TextRun> LiteralRuns(std::string_view text, Color baseColor, bool baseBold = false);

/// "#RRGGBB", "#RRGGBBAA" (hex, either case) or a name: red, green, blue, yellow, orange, white,
/// black, grey/gray, cyan, magenta, purple. False (and `out` unchanged) for anything else.
bool ParseColorValue(std::string_view value, Color& out);

}  // namespace engine::ui
