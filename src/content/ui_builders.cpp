#include "content/ui_builders.hpp"

#include "engine/core/runtime.hpp"
#include "engine/render/sprite_registry.hpp"

namespace content::ui {

engine::GameObject& MakeCanvas(const std::string& name, int sortingOrder) {
    engine::GameObject& o = engine::Runtime::Current().CreateObject(name);
    auto& canvas = o.AddComponent<engine::ui::Canvas>();
    canvas.referenceResolution = {1920, 1080};
    canvas.matchWidthOrHeight = 0.5f;
    canvas.sortingOrder = sortingOrder;
    return o;
}

engine::GameObject& MakeRect(engine::GameObject& parent, const std::string& name, const Place& place) {
    engine::GameObject& o = engine::Runtime::Current().CreateObject(name, parent.handle());
    auto& r = o.AddComponent<engine::ui::UiRect>();
    r.anchorMin = place.anchorMin;
    r.anchorMax = place.anchorMax;
    r.anchoredPosition = place.position;
    r.sizeDelta = place.size;
    r.pivot = place.pivot;
    return o;
}

engine::ui::TextLabel& MakeLabel(engine::GameObject& parent, const std::string& name, const Place& place,
                                 const std::string& text, float fontSize, engine::ui::TextAlignment align, bool bold) {
    engine::GameObject& o = MakeRect(parent, name, place);
    auto& label = o.AddComponent<engine::ui::TextLabel>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = align;
    label.bold = bold;
    label.outline = true;  // readable over the moving field
    return label;
}

engine::ui::Image& MakeImage(engine::GameObject& parent, const std::string& name, const Place& place,
                             engine::Sprite sprite, engine::Color tint) {
    engine::GameObject& o = MakeRect(parent, name, place);
    auto& image = o.AddComponent<engine::ui::Image>();
    image.sprite = sprite;
    // Panels and buttons keep their rounded corners at any size.
    if (const engine::SpriteData* data = engine::SpriteRegistry::Instance().Get(sprite); data && data->border.Any())
        image.type = engine::ui::ImageType::Sliced;
    image.color = tint;
    return image;
}

}  // namespace content::ui
