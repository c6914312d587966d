#pragma once
// The widgets over the field: every canvas back to front (engine::ui::DrawOrder), each image
// (whole, 9-sliced, filled or radial) and each text label, plus the caret of the field being
// typed into. Reads the widgets' state; changes nothing.
#include "engine/render/draw_list.hpp"

namespace engine {

class GameObject;
class TextureAtlas;
class GlyphAtlas;
class TextLayoutCache;
namespace ui {
class Image;
class TextLabel;
class InputField;
struct UiFrame;
}  // namespace ui

class UiPass {
public:
    struct Resources {
        TextureAtlas& atlas;
        const GlyphAtlas& glyphs;
        TextLayoutCache& layouts;
    };

    void Append(Resources res, DrawList& out);

private:
    void DrawImage(const GameObject& object, const ui::Image& image, const ui::UiFrame& frame, Resources res,
                   DrawList& out);
    void DrawLabel(const GameObject& object, const ui::TextLabel& label, const ui::UiFrame& frame, Resources res,
                   DrawList& out);
    void DrawCaret(const ui::InputField& field, Resources res, DrawList& out);
};

}  // namespace engine
