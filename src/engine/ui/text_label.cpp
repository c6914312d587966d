/*
 * Turns label text into styled runs, reading markup only when richText is on.
 */
#include "engine/ui/text_label.hpp"

namespace engine::ui {

std::vector<TextRun> TextLabel::Runs() const {
    return richText ? ParseRichText(text, color, bold) : LiteralRuns(text, color, bold);
}

}  // namespace engine::ui
