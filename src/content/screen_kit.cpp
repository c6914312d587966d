/*
 * Assembles the shared widgets from the basic ui builders: each function creates its object, sets
 * the flags its role needs and returns the part a caller may want to adjust further. Icons laid
 * over a disc or pill give up raycasts, so they do not take the press from what lies beneath. The
 * two clip functions go through one helper that prepares the panel, so their clips can share an
 * animator.
 */
#include "content/screen_kit.hpp"

#include "content/assets.hpp"
#include "engine/core/runtime.hpp"

namespace content::kit {

using engine::GameObject;
using engine::ui::TextAlignment;

// The canvas is created in the current runtime without a parent; a caller that wants it under
// another object reparents it afterwards. Expand keeps the whole reference square visible and lets
// the longer side grow: a 1920 x 1080 screen gives 1920 x 1080 units, a 1080 x 2340 one gives 1080
// x 2340.
GameObject& MakeScreenCanvas(const std::string& name, int sortingOrder) {
    GameObject& o = engine::Runtime::Current().CreateObject(name);
    auto& canvas = o.AddComponent<engine::ui::Canvas>();
    canvas.referenceResolution = {kSafeSide, kSafeSide};
    canvas.scaleMode = engine::ui::CanvasScaleMode::Expand;
    canvas.sortingOrder = sortingOrder;
    return o;
}

engine::ui::Image& MakeBackdrop(GameObject& canvas) {
    auto& image = ui::MakeImage(canvas, "Backdrop", ui::Place::Fill(), SpriteNamed("ui/backdrop"));
    image.raycastTarget = false;
    image.coverArea = true;  // round lights stay round on a tall phone
    return image;
}

engine::ui::Image& MakeWindow(GameObject& parent, const std::string& name, const ui::Place& place, engine::Color tint) {
    auto& window = ui::MakeImage(parent, name, place, SpriteNamed("ui/panel"), tint);
    window.type = engine::ui::ImageType::Sliced;
    return window;
}

// Unlike the backdrop, this layer keeps its raycast setting, because stopping presses is its
// purpose. The empty sprite leaves a plain black fill with the given alpha.
engine::ui::Image& MakeDimmer(GameObject& parent, float alpha) {
    return ui::MakeImage(parent, "Dimmer", ui::Place::Fill(), engine::Sprite{}, {0, 0, 0, alpha});
}

TextButton MakeTextButton(GameObject& parent, const std::string& name, const ui::Place& place, const std::string& caption,
                          engine::Color tint, float fontSize) {
    TextButton out;
    auto& face = ui::MakeImage(parent, name, place, SpriteNamed("ui/button"), tint);
    face.type = engine::ui::ImageType::Sliced;
    // The label stretches with the face, 18 units in from each side and raised by 3, so a face 196
    // wide leaves 160 for the caption. A longer caption shrinks to no less than 60% of its size,
    // 34 down to 20.4.
    auto& label = ui::MakeLabel(face.gameObject(), "Label", ui::Place{{0, 0}, {1, 1}, {0, 3}, {-36, -12}, {0.5f, 0.5f}},
                                caption, fontSize, TextAlignment::MiddleCenter, true);
    label.color = kInk;
    label.outline = false;
    label.fitOneLine = true;
    label.minFontSize = fontSize * 0.6f;
    out.face = &face;
    out.label = &label;
    out.button = &face.gameObject().AddComponent<engine::ui::Button>();
    return out;
}

engine::ui::Button& MakeIconButton(GameObject& parent, const std::string& name, const ui::Place& place, engine::Sprite icon,
                                   bool darkDisc) {
    auto& disc = ui::MakeImage(parent, name, place, SpriteNamed(darkDisc ? "ui/icon_bg_dark" : "ui/icon_bg"));
    disc.preserveAspect = true;
    if (icon) {  // without one the caller puts its own mark on the disc
        // The anchors span the middle 60% of the disc, so the picture scales with whatever size
        // `place` gives.
        auto& picture = ui::MakeImage(disc.gameObject(), "Icon", ui::Place{{0.2f, 0.2f}, {0.8f, 0.8f}, {}, {0, 0}, {0.5f, 0.5f}}, icon);
        picture.preserveAspect = true;
        picture.raycastTarget = false;
    }
    return disc.gameObject().AddComponent<engine::ui::Button>();
}

engine::ui::TextLabel& MakeTitle(GameObject& parent, const std::string& name, const ui::Place& place, const std::string& text,
                                 float fontSize) {
    auto& label = ui::MakeLabel(parent, name, place, text, fontSize, TextAlignment::MiddleCenter, true);
    label.fitOneLine = true;
    label.minFontSize = fontSize * 0.6f;
    label.shadow = true;
    return label;
}

engine::ui::TextLabel& MakeCoinBalance(GameObject& parent, const std::string& name, const ui::Place& place) {
    auto& box = ui::MakeImage(parent, name, place, SpriteNamed("ui/pill"));
    auto& coin = ui::MakeImage(box.gameObject(), "Coin", ui::Place{{0, 0.5f}, {0, 0.5f}, {12, 0}, {56, 56}, {0, 0.5f}},
                               SpriteNamed("ui/coin"));
    coin.preserveAspect = true;
    coin.raycastTarget = false;
    // The box is shifted right to clear the coin: on a pill 260 wide the coin covers 12 to 68 and
    // the number is centred between 88 and 248.
    auto& amount = ui::MakeLabel(box.gameObject(), "Amount", ui::Place{{0, 0}, {1, 1}, {38, 0}, {-100, 0}, {0.5f, 0.5f}}, "0",
                                 40, TextAlignment::MiddleCenter, true);
    amount.color = kGold;
    amount.fitOneLine = true;
    amount.minFontSize = 22;
    return amount;
}

namespace {

// Reuses a CanvasGroup or Animator the panel already has, so adding clips more than once does not
// stack a second component. The group is there for the clips' alpha to act on.
engine::ui::Animator& AnimatorOn(GameObject& panel) {
    if (!panel.GetComponent<engine::ui::CanvasGroup>()) panel.AddComponent<engine::ui::CanvasGroup>();
    engine::ui::Animator* animator = panel.GetComponent<engine::ui::Animator>();
    return animator ? *animator : panel.AddComponent<engine::ui::Animator>();
}

}  // namespace

engine::ui::Animator& AddPopClips(GameObject& panel, const std::string& inState, const std::string& outState) {
    engine::ui::Animator& animator = AnimatorOn(panel);
    // Each key holds time, offset, scale and alpha. The in-clip ends in the pose where the
    // out-clip starts (no offset, scale 1, alpha 1), so playing one after the other shows no jump.
    animator.AddClip({inState, 0.3f, false, {{0, {}, {0.7f, 0.7f}, 0}, {0.2f, {}, {1.04f, 1.04f}, 1}, {0.3f, {}, {1, 1}, 1}}});
    animator.AddClip({outState, 0.25f, false, {{0, {}, {1, 1}, 1}, {0.25f, {}, {0.7f, 0.7f}, 0}}});
    return animator;
}

engine::ui::Animator& AddSlideClips(GameObject& panel, const std::string& inState, const std::string& outState) {
    engine::ui::Animator& animator = AnimatorOn(panel);
    // The panel starts 240 units below its resting place, not necessarily outside the canvas;
    // alpha 0 is what hides it there.
    animator.AddClip({inState, 0.3f, false, {{0, {0, -240}, {1, 1}, 0}, {0.3f, {}, {1, 1}, 1}}});
    animator.AddClip({outState, 0.25f, false, {{0, {}, {1, 1}, 1}, {0.25f, {0, -240}, {1, 1}, 0}}});
    return animator;
}

}  // namespace content::kit
