/*
 * Changes HUD objects through their handles and quietly does nothing when the object is gone or
 * carries no text label, so callers need not check first.
 */
#include "match/hud.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/text_label.hpp"

namespace Zendrik::hud {

void SetVisible(engine::ObjectHandle object, bool visible) {
    if (engine::GameObject* o = object.Get()) o->SetActive(visible);
}

void SetText(engine::ObjectHandle label, const std::string& text) {
    if (engine::GameObject* o = label.Get())
        if (auto* t = o->GetComponent<engine::ui::TextLabel>()) t->text = text;
}

void SetText(engine::ObjectHandle label, const std::string& text, engine::Color color) {
    if (engine::GameObject* o = label.Get())
        if (auto* t = o->GetComponent<engine::ui::TextLabel>()) {
            t->text = text;
            t->color = color;
        }
}

// For text that must show exactly as it is, markup included. Rich text stays off afterwards, as
// the SetText functions do not turn it back on.
void SetLiteralText(engine::ObjectHandle label, const std::string& text, engine::Color color) {
    if (engine::GameObject* o = label.Get())
        if (auto* t = o->GetComponent<engine::ui::TextLabel>()) {
            t->richText = false;
            t->text = text;
            t->color = color;
        }
}

}  // namespace Zendrik::hud
