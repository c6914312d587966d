/*
 * Lays out the help panel once and leaves its running to Zendrik::HelpPanel. Four windows are
 * placed side by side on a strip, each filled by a picture function that composes sprites and
 * captions around the centre of its frame. The arrows, the page counter and the close button are
 * children of the root rather than of the strip, so moving the strip leaves them in place. The
 * strip and the counter are handed to the panel component, and the root's handle goes to the menu.
 * Button callbacks hold engine::Ref copies and look the target up at each press.
 */
#include "content/help_slides_content.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "content/assets.hpp"
#include "content/screen_kit.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/ui.hpp"
#include "menu/help_panel.hpp"

namespace content {

using engine::GameObject;
using engine::Vec2;
using engine::ui::TextAlignment;
using ui::Place;

namespace {

constexpr Vec2 kWindowSize{900, 780};
// Picture functions place their parts from the frame's centre, so the frame reaches from -410 to
// 410 across and from -165 to 165 upward.
constexpr Vec2 kPictureSize{820, 330};
// Slides, arrows and the close button are all placed from this height. A window 780 tall centred
// at 30 spans -360 to 420, which puts the controls at -360 + 58 = -302.
constexpr float kWindowY = 30;
// The arrows and the page counter stay put in the window's bottom band while the pages move.
constexpr float kControlsY = kWindowY - kWindowSize.y * 0.5f + 58;

// For decoration: an image that is no raycast target does not catch presses meant for something
// else.
void NoPresses(engine::ui::Image& image) { image.raycastTarget = false; }

// Centres the sprite on `at` and keeps its proportions, so `size` is a box to fit into rather than
// the exact drawn size. The image is returned so that a caller can still change it, as the boost
// streaks do to stretch.
engine::ui::Image& Picture(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, engine::Sprite sprite,
                           engine::Color tint = engine::Color::White()) {
    auto& image = ui::MakeImage(parent, name, Place::At({0.5f, 0.5f}, at, size, {0.5f, 0.5f}), sprite, tint);
    image.preserveAspect = true;
    NoPresses(image);
    return image;
}

/// A snake drawn along `path` (tail first, head last) in skin `skin`, the head turned along the
/// last step of the path.
void DrawSnake(GameObject& parent, const std::vector<Vec2>& path, int skin, float size) {
    const GameArt& art = Art();
    // Without heads the modulo below would divide by zero, and with fewer than two points there is
    // no last step to turn the head along.
    if (art.heads.empty() || path.size() < 2) return;
    // Skin numbers wrap around: with three heads, skin 4 draws as skin 1. The same index is used
    // for `bodies`, which must therefore be at least as long as `heads`.
    const auto id = static_cast<std::size_t>(skin) % art.heads.size();
    // Stops one short of the end, because the last point belongs to the head.
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        Picture(parent, "Body", path[i], {size, size}, art.bodies[id]);
    const Vec2 head = path.back(), before = path[path.size() - 2];
    // The head is a quarter larger than a segment: size 48 gives a head of 60.
    auto& h = Picture(parent, "Head", head, {size * 1.25f, size * 1.25f}, art.heads[id]);
    // The factor turns radians into degrees. A last step from (120, 56) to (110, 24) is (-10,
    // -32), which gives about -107 degrees; a step straight to the right gives 0.
    h.gameObject().GetComponent<engine::ui::UiRect>()->rotation =
        std::atan2(head.y - before.y, head.x - before.x) * 57.29578f;
}

// Points evenly spaced in x whose height follows 1.2 half-waves of a sine: up to about `bend`,
// then down to about -0.59 of it. From (-360, -40) with step 34, count 12 and bend 70, the last
// point is near (14, -81). A bend of 0 gives a straight line.
std::vector<Vec2> Curve(Vec2 from, float step, int count, float bend) {
    std::vector<Vec2> out;
    for (int i = 0; i < count; ++i) {
        // Needs a count of at least 2; a count of 1 would compute 0/0 and put NaN into the height.
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        out.push_back({from.x + step * static_cast<float>(i), from.y + bend * std::sin(t * 3.14159265f * 1.2f)});
    }
    return out;
}

// Holds the text to one line by shrinking it from 24 down to no less than 14 when it is wider than
// `width`.
engine::ui::TextLabel& Caption(GameObject& parent, const std::string& text, Vec2 at, float width) {
    auto& label = ui::MakeLabel(parent, "Caption", Place::At({0.5f, 0.5f}, at, {width, 40}, {0.5f, 0.5f}), text, 24,
                                TextAlignment::MiddleCenter, true);
    label.fitOneLine = true;
    label.minFontSize = 14;
    label.color = kit::kCaption;
    return label;
}

void SteeringPicture(GameObject& pic) {
    DrawSnake(pic, Curve({-360, -40}, 34, 12, 70), 0, 48);
    Picture(pic, "Pointer", {80, 70}, {70, 70}, SpriteNamed("ui/cursor"));
    Caption(pic, "MOUSE", {-100, -140}, 300);
    auto& ring = Picture(pic, "Ring", {280, 0}, {190, 190}, SpriteNamed("ui/joystick_ring"));
    // A child of the ring, so its position counts from the ring's centre: (36, 24) there is (316,
    // 24) in the picture, a stick pushed up and to the right.
    Picture(ring.gameObject(), "Handle", {36, 24}, {84, 84}, SpriteNamed("ui/joystick_handle"));
    Caption(pic, "TOUCH", {280, -140}, 200);
}

void BoostPicture(GameObject& pic) {
    const std::vector<Vec2> path = Curve({-200, 0}, 40, 10, 0);
    // Streaks behind the head for speed, and the length it sheds left behind as pellets.
    for (int i = 0; i < 4; ++i) {
        // Gives heights -36, -12, 12 and 36, evenly about the snake's line at y = 0, while x
        // alternates between -40 and -10 to stagger the streaks.
        const float y = -36.0f + 24.0f * static_cast<float>(i);
        Picture(pic, "Streak", {-40.0f + 30.0f * static_cast<float>(i % 2), y}, {300, 6}, engine::Sprite{}, {1, 1, 1, 0.25f})
            .preserveAspect = false;
    }
    DrawSnake(pic, path, 3, 52);
    const GameArt& art = Art();
    // Checked from the outside in, since the skin list may be null, empty, or begin with a skin
    // that has no icons. The pellets are then left out and the rest of the picture is still drawn.
    if (art.foodSkins && !art.foodSkins->empty() && !art.foodSkins->front().availableIcons.empty()) {
        const engine::Sprite pellet = art.foodSkins->front().availableIcons.front();
        // Continues the line behind the tail at x = -200: pellets at -270, -320 and -370,
        // alternately 14 above and below it.
        for (int i = 0; i < 3; ++i)
            Picture(pic, "Shed", {-270.0f - 50.0f * static_cast<float>(i), (i % 2 == 0 ? 14.0f : -14.0f)}, {30, 30}, pellet,
                    {1, 0.85f, 0.4f, 1});
    }
    Picture(pic, "BoostButton", {330, 30}, {130, 130}, SpriteNamed("ui/icon_bg"), {1, 0.75f, 0.3f, 0.9f});
    Picture(pic, "Bolt", {330, 30}, {80, 80}, SpriteNamed("booster/3_extra_speed"));
    Caption(pic, "HOLD TO BOOST", {330, -70}, 240);
}

void BoostersPicture(GameObject& pic) {
    const char* icons[] = {"booster/0_wider_view", "booster/1_magnet", "booster/2_double_growth", "booster/3_extra_speed"};
    const char* names[] = {"WIDER VIEW", "MAGNET", "DOUBLE GROWTH", "EXTRA SPEED"};
    for (int i = 0; i < 4; ++i) {
        // Columns at -300, -100, 100 and 300; captions 190 wide leave 10 between neighbours. The
        // two arrays above are read with the same index, so keep their order in step.
        const float x = -300.0f + 200.0f * static_cast<float>(i);
        Picture(pic, "Disc", {x, 30}, {150, 150}, SpriteNamed("ui/icon_bg_dark"));
        Picture(pic, "Icon", {x, 30}, {100, 100}, SpriteNamed(icons[i]));
        Caption(pic, names[i], {x, -80}, 190);
    }
}

void RulesPicture(GameObject& pic) {
    DrawSnake(pic, Curve({-380, -60}, 36, 14, 60), 1, 46);
    // A rival swimming head first into the player's body: the rival is the one that is eaten.
    DrawSnake(pic, {{150, 170}, {140, 130}, {130, 92}, {120, 56}, {110, 24}}, 4, 42);
    Picture(pic, "Skull", {230, 30}, {70, 70}, SpriteNamed("ui/skull"));
    Picture(pic, "Coin", {-300, 110}, {60, 60}, SpriteNamed("ui/coin"));
    Caption(pic, "RIVAL HITS YOUR BODY: IT IS EATEN", {120, -140}, 560);
}

// One page: `picture` is called once, while the page is built, with the frame it has to fill.
struct Slide {
    const char* title;
    void (*picture)(GameObject&);
    const char* text;
};

// The window's height is shared out from both ends: the picture takes 116 to 446 from the top, the
// text 112 to 322 from the bottom. The band under the text is for the arrows, which are centred 58
// above the bottom edge and 96 tall, so they reach up to 106.
void BuildSlide(GameObject& holder, int index, const Slide& slide) {
    auto& window = kit::MakeWindow(holder, "Slide" + std::to_string(index + 1),
                                   Place::At({0.5f, 0.5f}, {HelpPanelPageX(index), kWindowY}, kWindowSize, {0.5f, 0.5f}));
    NoPresses(window);
    GameObject& w = window.gameObject();
    kit::MakeTitle(w, "Title", Place{{0, 1}, {1, 1}, {0, -22}, {-220, 84}, {0.5f, 1}}, slide.title, 54);
    auto& frame = ui::MakeImage(w, "Picture", Place::At({0.5f, 1}, {0, -116}, kPictureSize, {0.5f, 1}),
                                SpriteNamed("ui/progress_bg"), {1, 1, 1, 0.85f});
    frame.type = engine::ui::ImageType::Sliced;
    NoPresses(frame);
    slide.picture(frame.gameObject());
    auto& text = ui::MakeLabel(w, "Text", Place{{0, 0}, {1, 0}, {0, 112}, {-90, 210}, {0.5f, 0}}, slide.text, 30,
                               TextAlignment::UpperCenter);
    text.outline = false;
    text.color = {0.92f, 0.95f, 1, 1};
}

}  // namespace

// Takes the spacing from the panel's own constant, so the built pages and the component share one
// page width. Page 0 sits at 0, the strip's origin.
float HelpPanelPageX(int index) { return Zendrik::HelpPanel::kPageWidth * static_cast<float>(index); }

void BuildHelpPanel(GameObject& canvas, Zendrik::MenuManager& menu) {
    MenuRef ref = &menu;
    GameObject& root = ui::MakeRect(canvas, "HelpPanel", Place::Fill());
    kit::MakeDimmer(root, 0.7f);
    // Has no size of its own: it is the origin from which the pages are placed, and moving it
    // moves them together.
    GameObject& holder = ui::MakeRect(root, "SlideHolder", Place::At({0.5f, 0.5f}, {}, {0, 0}, {0.5f, 0.5f}));
    const Slide slides[] = {
        {"STEER", SteeringPicture,
         "Your snake always swims toward the mouse pointer.\nOn a touch screen, put a finger anywhere on the left side: "
         "a joystick appears under it. Drag to steer."},
        {"BOOST", BoostPicture,
         "Hold the left mouse button or Space to swim at double speed. Boosting costs length: "
         "your snake sheds pellets as it goes. On touch, hold the round button."},
        {"BOOSTERS", BoostersPicture,
         "Each booster lasts 10 seconds: tap its button in a match. You start with three of each; "
         "buy more in the shop, win them on the wheel or pick them up in the field."},
        {"SURVIVE", RulesPicture,
         "Eat glowing pellets to grow. Touch another snake or the border and you are out, but a rival "
         "that runs into your body is eaten. Five modes wait under MODES."},
    };
    // The count has to match `slides` and the "1/4" that the counter starts with.
    for (int i = 0; i < 4; ++i) BuildSlide(holder, i, slides[i]);

    auto& panel = root.AddComponent<Zendrik::HelpPanel>();
    panel.masterSlideHolder = holder.handle();
    // The arrow callbacks keep this Ref, not a reference to the local, and do nothing once it no
    // longer resolves.
    engine::Ref<Zendrik::HelpPanel> help = &panel;

    engine::ui::Button& back = kit::MakeIconButton(root, "PreviousButton", Place::At({0.5f, 0.5f}, {-170, kControlsY}, {96, 96}, {0.5f, 0.5f}),
                                                   SpriteNamed("ui/icon_arrow"), true);
    // Mirrors the arrow so that one sprite serves both directions. This counts on the icon being
    // the button's first child; flipping that child leaves the button's own rectangle alone.
    back.gameObject().transform().children().front().Get()->GetComponent<engine::ui::UiRect>()->scale = {-1, 1};
    back.onClick.Subscribe([help] {
        if (Zendrik::HelpPanel* h = help.Get()) h->PreviousSlide();
    });
    engine::ui::Button& next = kit::MakeIconButton(root, "NextButton", Place::At({0.5f, 0.5f}, {170, kControlsY}, {96, 96}, {0.5f, 0.5f}),
                                                   SpriteNamed("ui/icon_arrow"), true);
    next.onClick.Subscribe([help] {
        if (Zendrik::HelpPanel* h = help.Get()) h->NextSlide();
    });
    auto& counter = ui::MakeLabel(root, "PageNumber", Place::At({0.5f, 0.5f}, {0, kControlsY}, {200, 70}, {0.5f, 0.5f}), "1/4", 44,
                                  TextAlignment::MiddleCenter, true);
    panel.pageNumberUI = &counter;

    // Sits 62 in from the window's top right corner, at (450 - 62, 420 - 62) = (388, 358), but
    // belongs to the root, so one button serves the whole strip.
    engine::ui::Button& close = kit::MakeIconButton(
        root, "CloseButton", Place::At({0.5f, 0.5f}, {kWindowSize.x * 0.5f - 62, kWindowY + kWindowSize.y * 0.5f - 62}, {88, 88}, {0.5f, 0.5f}),
        SpriteNamed("ui/icon_close"), true);
    Bind(close, ref, [](Zendrik::MenuManager& m) { m.HideHelpPanel(); });
    panel.closeButton = close.gameObject().handle();

    kit::AddPopClips(root, "HelpPanelIn", "HelpPanelOut");
    menu.helpPanel = root.handle();
}

}  // namespace content
