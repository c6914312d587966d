/*
 * Turns the active widgets into screen quads on the draw list. Append walks the objects in draw
 * order and their components in stored order, and passes images and labels on with their object's
 * frame; a focused input field adds its caret. Nothing is sorted afterwards, so the order of these
 * calls decides what covers what. Sprites must already be placed in the atlas, and label layouts
 * come from the shared cache.
 */
#include "engine/render/ui_pass.hpp"

#include <algorithm>

#include "engine/render/fonts.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/quad_sink.hpp"
#include "engine/render/sprite_mesh.hpp"
#include "engine/render/sprite_registry.hpp"
#include "engine/render/text_layout_cache.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/texture_atlas.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/draw_order.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_frame.hpp"

namespace engine {
namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

/// A button tints the graphics on its own object, as its pressed and disabled looks.
Color ButtonTint(const GameObject& object) {
    // White leaves a colour unchanged in Multiply, so a missing button, or one whose component is
    // off, tints nothing.
    const ui::Button* b = object.GetComponent<ui::Button>();
    return b && b->enabled() ? b->CurrentTint() : Color::White();
}

HorizontalAlign HorizontalOf(ui::TextAlignment a) {
    // Indexed unchecked by the part number, so the entries must stay in its order: 0 left, 1
    // centre, 2 right.
    static constexpr HorizontalAlign k[] = {HorizontalAlign::Left, HorizontalAlign::Center, HorizontalAlign::Right};
    return k[ui::HorizontalPart(a)];
}

VerticalAlign VerticalOf(ui::TextAlignment a) {
    static constexpr VerticalAlign k[] = {VerticalAlign::Upper, VerticalAlign::Middle, VerticalAlign::Lower};
    return k[ui::VerticalPart(a)];
}

}  // namespace

void UiPass::DrawImage(const GameObject& object, const ui::Image& image, const ui::UiFrame& frame, Resources res,
                       DrawList& out) {
    const Color color = Multiply(image.EffectiveColor(), ButtonTint(object));
    if (color.a <= 0) return;
    const SpriteData* data = SpriteRegistry::Instance().Get(image.sprite);
    // Without a sprite the quad samples the atlas's white area and shows its plain colour. A
    // sprite that is set but absent from the registry or the atlas draws nothing.
    const AtlasRegion* region = image.sprite ? res.atlas.Find(image.sprite) : &res.atlas.White();
    if (!region || (image.sprite && !data)) return;

    ui::Rect rect = frame.rect;
    const Vec2 px = data ? Vec2{static_cast<float>(data->image.width), static_cast<float>(data->image.height)}
                         : Vec2{1, 1};
    if (image.preserveAspect && data) rect = ui::Image::AspectFitted(rect, px.x / px.y);
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const SpriteMeshInput in{region, rect, frame.ToScreen(), PackPremultiplied(color), false, false};

    // A partial radial fill takes this path alone, ignoring borders and coverArea; at a full 1 it
    // falls through and is drawn like an image without a fill.
    if (image.fillMethod == ui::FillMethod::Radial360 && image.fillAmount() < 1) {
        if (image.fillAmount() <= 0) return;
        const ui::RadialArc arc = image.RadialFill();
        EmitRadial(out, in, arc.startDegrees, arc.sweepDegrees);
        return;
    }
    // Interface borders are measured in canvas units: one sprite pixel each.
    std::vector<TexturedRect> parts;
    if (image.type == ui::ImageType::Sliced && data && data->border.Any()) {
        parts = SliceRects(rect, data->border, px, 1);
    } else if (image.coverArea && data) {
        // Clipping back to the widget's rectangle keeps the overhang of the covering picture from
        // being drawn outside it.
        TexturedRect covering{ui::Image::AspectCovering(rect, px.x / px.y)};
        if (!ClipTexturedRect(covering, rect)) return;
        parts.push_back(covering);
    } else {
        parts.push_back(TexturedRect{rect});
    }
    if (image.fillMethod == ui::FillMethod::Horizontal || image.fillMethod == ui::FillMethod::Vertical) {
        // Parts are cut, not squeezed: a sliced border keeps its size while the bar fills, and
        // parts with nothing left inside the filled area go.
        const ui::Rect filled = image.FilledRect(rect);
        std::erase_if(parts, [&](TexturedRect& p) { return !ClipTexturedRect(p, filled); });
    }
    DrawListSink sink(out);
    EmitRects(sink, in, parts);
}

void UiPass::DrawLabel(const GameObject& object, const ui::TextLabel& label, const ui::UiFrame& frame, Resources res,
                       DrawList& out) {
    if (label.text.empty() || label.color.a <= 0) return;
    const float alpha = ui::CanvasGroup::EffectiveAlpha(object);
    if (alpha <= 0) return;
    // The group's alpha stays out of the key and goes in at emission, so a fade does not change
    // which layout is asked for. What does shape the layout, such as text, size and box, has to be
    // in the key for a change to be noticed.
    const TextLayout& layout = res.layouts.Get(
        &label, TextLayoutKey{label.text, label.color, label.bold, label.richText, label.ScaledFontSize(), frame.rect.width(),
                              label.fitOneLine, label.minFontSize, frame.rect.height(), label.fontSize});
    TextMeshInput in;
    in.layout = &layout;
    in.boxMin = frame.rect.min;
    in.boxMax = frame.rect.max;
    in.horizontal = HorizontalOf(label.alignment);
    in.vertical = VerticalOf(label.alignment);
    in.effects = {label.outline, label.outlineColor, label.outlineWidth, label.shadow, label.shadowColor,
                  label.shadowOffset};
    in.toScreen = frame.ToScreen();
    in.alpha = alpha;
    DrawListSink sink(out);
    EmitText(sink, res.glyphs, in);
}

void UiPass::DrawCaret(const ui::InputField& field, Resources res, DrawList& out) {
    const ui::TextLabel* label = field.textLabel.Get();
    if (!label || !label->isActiveAndEnabled()) return;
    const ui::UiFrame frame = ui::FrameOf(label->gameObject());
    const TextLayout& layout = res.layouts.Get(
        label, TextLayoutKey{label->text, label->color, label->bold, label->richText, label->ScaledFontSize(), frame.rect.width()});
    if (layout.fontSize <= 0) return;
    TextLayoutOptions options;
    options.fontSize = layout.fontSize;
    // The offset counts bytes, not characters, and must not pass the end of the text, or substr
    // throws.
    const std::string_view before = std::string_view(field.text()).substr(0, field.caretByteOffset());
    const float x = LayoutText(ui::LiteralRuns(before, label->color, label->bold), options, Fonts::Instance()).Width();
    const Vec2 origin = layout.LineOrigin(0, frame.rect.min, frame.rect.max, HorizontalOf(label->alignment),
                                          VerticalOf(label->alignment));
    // Six hundredths of the font size, but at least 1.5: size 20 gives 1.5 (not 1.2), size 50
    // gives 3.
    const float w = std::max(1.5f, layout.fontSize * 0.06f);
    const ui::Rect bar{{origin.x + x, origin.y - layout.descent}, {origin.x + x + w, origin.y + layout.ascent}};
    Color c = label->color;
    c.a *= ui::CanvasGroup::EffectiveAlpha(label->gameObject());
    const SpriteMeshInput in{&res.atlas.White(), bar, frame.ToScreen(), PackPremultiplied(c), false, false};
    DrawListSink sink(out);
    EmitRect(sink, in, TexturedRect{bar});
}

void UiPass::Append(Resources res, DrawList& out) {
    for (GameObject* object : ui::DrawOrder()) {
        if (!object->activeInHierarchy()) continue;
        bool framed = false;
        ui::UiFrame frame;
        for (const auto& c : object->components()) {
            if (!c->enabled()) continue;
            const auto* image = dynamic_cast<const ui::Image*>(c.get());
            const auto* label = image ? nullptr : dynamic_cast<const ui::TextLabel*>(c.get());
            if (image || label) {
                if (!framed) {
                    frame = ui::FrameOf(*object);
                    framed = true;
                }
                if (image) DrawImage(*object, *image, frame, res, out);
                else DrawLabel(*object, *label, frame, res, out);
            } else if (const auto* field = dynamic_cast<const ui::InputField*>(c.get());
                       field && field->isFocused() && field->CaretVisible()) {
                // The caret uses its label's frame, not this object's, so none is worked out here.
                DrawCaret(*field, res, out);
            }
        }
    }
}

}  // namespace engine
