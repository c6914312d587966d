#pragma once
// Small helpers for the heads-up display's objects that the match writes to.
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace Zendrik::hud {
void SetVisible(engine::ObjectHandle object, bool visible);
/// Sets the text of the label on `label` (a missing label is left alone).
void SetText(engine::ObjectHandle label, const std::string& text);
void SetText(engine::ObjectHandle label, const std::string& text, engine::Color color);
/// For text a player typed: shown exactly as written, never read as markup.
void SetLiteralText(engine::ObjectHandle label, const std::string& text, engine::Color color);
}  // namespace Zendrik::hud
