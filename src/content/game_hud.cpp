/*
 * Builds the match display under one canvas and keeps its parts laid out for the canvas's present
 * size. BuildGameHud creates the parts, files their handles in the slots of a HudLayoutController
 * and returns those the scene passes on. Each late update the controller gets rectangles from
 * LayOutHud, which only calculates, and writes them over the builders' own placement. The minimap
 * and boosters come from other builders, so the controller finds them by name in Start.
 */
#include "content/game_hud.hpp"

#include <algorithm>

#include "content/assets.hpp"
#include "content/gameover_panel_content.hpp"
#include "content/kill_feed_content.hpp"
#include "content/match_prefabs.hpp"
#include "content/scene_common.hpp"
#include "content/screen_kit.hpp"
#include "content/ui_builders.hpp"
#include "effects/boost_glow.hpp"
#include "effects/death_mark.hpp"
#include "engine/core/application.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/ui.hpp"
#include "match/boost_button_look.hpp"
#include "match/game_controller.hpp"
#include "match/pause_controller.hpp"
#include "menu/settings_player.hpp"
#include "menu/settings_player_outline.hpp"
#include "standings/ingame_leaderboard_manager.hpp"
#include "standings/list_item.hpp"

namespace content {

using engine::GameObject;
using engine::Vec2;
using engine::ui::TextAlignment;
using ui::Place;

namespace {

// Opaque: the field moving under a panel would make its numbers hard to read.
constexpr engine::Color kPanelTint{0.42f, 0.46f, 0.6f, 1};

constexpr float kMargin = 24;
constexpr float kGap = 16;
constexpr float kRivalsGap = 10;
constexpr float kBoostersBottom = 34;
// Canvases narrower than this (portrait phones) shrink every part alike, so the top row and the
// bottom row still fit side by side; a canvas this size or wider shows them at their size.
constexpr float kFullSizeWidth = 1080;
// The smaller of the two ratios sets the scale, so a short canvas shrinks the parts too: 1600 by
// 720 gives min(1.48, 0.8) = 0.8.
constexpr float kFullSizeHeight = 900;

// Designed sizes, before scaling. Offsets inside a panel are fixed numbers that fit these, so a
// changed size means checking the children: the score's number runs from 84 to 284 of 300.
constexpr Vec2 kScoreSize{300, 86};
constexpr Vec2 kClockSize{220, 70};
constexpr Vec2 kRivalsSize{220, 60};
constexpr Vec2 kLeaderboardSize{360, 404};
// The layout controller writes this over the size the minimap's own builder gave; the same goes
// for the boosters and the kill feed.
constexpr Vec2 kMinimapSize{236, 236};
constexpr Vec2 kBoostersSize{528, 116};
constexpr Vec2 kKillFeedSize{440, 132};

// The row stretches across its parent and hangs from the top edge, so a negative y alone moves it
// down. Its height of 34 must stay equal to the step in LeaderboardRowLayout::LateUpdate, or rows
// overlap or leave gaps.
engine::Prefab LeaderboardRowPrefab() {
    return {"ListItem", [](GameObject& root) {
                auto& r = root.AddComponent<engine::ui::UiRect>();
                r.anchorMin = {0, 1};
                r.anchorMax = {1, 1};
                r.pivot = {0.5f, 1};
                r.sizeDelta = {0, 34};
                auto& item = root.AddComponent<Zendrik::ListItem>();
                item.rankUI = ui::MakeLabel(root, "Rank", Place{{0, 0}, {0, 1}, {12, 0}, {44, 0}, {0, 0.5f}}, "", 24,
                                            TextAlignment::MiddleLeft, true).objectHandle();
                auto& name = ui::MakeLabel(root, "Name", Place{{0, 0}, {1, 1}, {60, 0}, {-140, 0}, {0, 0.5f}}, "", 24,
                                           TextAlignment::MiddleLeft);
                name.fitOneLine = true;  // a long name keeps to its row
                name.minFontSize = 16;
                item.playerNameUI = name.objectHandle();
                item.scoreUI = ui::MakeLabel(root, "Score", Place{{1, 0}, {1, 1}, {-12, 0}, {80, 0}, {1, 0.5f}}, "", 24,
                                             TextAlignment::MiddleRight, true).objectHandle();
            }};
}

// The panel goes on the canvas but the manager gets a scene object of its own. They meet through
// the Rows handle: the manager takes it as the parent of its items, the row layout as the list to
// stack.
GameObject& BuildLeaderboard(engine::Runtime& rt, GameObject& canvas) {
    auto& panel = ui::MakeImage(canvas, "Leaderboard", Place::At({1, 1}, {-kMargin, -kMargin}, kLeaderboardSize, {1, 1}),
                                SpriteNamed("ui/panel"), kPanelTint);
    ui::MakeLabel(panel.gameObject(), "Title", Place{{0, 1}, {1, 1}, {0, -6}, {0, 40}, {0.5f, 1}}, "Leaderboard", 26,
                  TextAlignment::MiddleCenter, true);
    // Rows is 56 units shorter than the panel and shifted down 24: in a panel 404 high it runs
    // from 4 to 352 above the bottom edge. That leaves 52 for the title and room for ten rows of
    // 34.
    GameObject& rows = ui::MakeRect(panel.gameObject(), "Rows", Place{{0, 0}, {1, 1}, {0, -24}, {0, -56}, {0.5f, 0.5f}});
    // Rows stack downward from the top; each row places itself by its index once it has a name.
    GameObject& boardObject = rt.CreateObject("IngameLeaderboardManager");
    auto& board = boardObject.AddComponent<Zendrik::IngameLeaderboardManager>();
    board.listItemsParent = rows.handle();
    board.listItemTemplate = LeaderboardRowPrefab();
    board.tierColors = {{1, 0.84f, 0.2f, 1}, {0.85f, 0.88f, 0.95f, 1}, {0.9f, 0.6f, 0.35f, 1}};
    board.defaultColor = {1, 1, 1, 0.92f};
    boardObject.AddComponent<LeaderboardRowLayout>().rows = rows.handle();
    return panel.gameObject();
}

engine::Prefab DeathMarkPrefab() {
    return {"DeathMark", [](GameObject& root) {
                engine::Runtime& rt = root.runtime();
                GameObject& flashObject = rt.CreateObject("Flash", root.handle());
                auto& flash = flashObject.AddComponent<engine::SpriteRenderer>(SpriteNamed("field/boost_glow"), order::kParticles + 2);
                flash.size = Vec2{1, 1};
                flash.color = {1, 0.95f, 0.85f, 1};
                GameObject& ringObject = rt.CreateObject("Ring", root.handle());
                auto& ring = ringObject.AddComponent<engine::SpriteRenderer>(SpriteNamed("particle/ring"), order::kParticles + 1);
                ring.size = Vec2{1, 1};
                ring.color = {1, 0.4f, 0.25f, 1};
                auto& animation = root.AddComponent<Zendrik::DeathMarkAnimation>();
                animation.flash = &flash;
                animation.ring = &ring;
            }};
}

/// The boost's light along the bodies and the mark of the player's death. They live on the
/// display's canvas rather than on objects of their own, draw no random numbers, and the mark's
/// objects last under a second, so a match plays exactly as it did without them.
void AddMatchFeedback(GameObject& canvas) {
    auto& glow = canvas.AddComponent<Zendrik::BoostGlowController>();
    glow.glowSprite = SpriteNamed("field/boost_trail");
    glow.sortingOrder = order::kGlow;
    canvas.AddComponent<Zendrik::DeathMarkController>().markTemplate = DeathMarkPrefab();
    // Only with the colour-safe setting: by default the match is built exactly as it always was.
    if (Zendrik::PlayerSettings::ColourSafe()) {
        auto& outline = canvas.AddComponent<Zendrik::PlayerOutlineController>();
        outline.discSprite = SpriteNamed("field/outline_disc");
        outline.sortingOrder = order::kGlow + 1;
    }
}

// Only the root reacts to touch: its image is clear but still a raycast target, while halo, face
// and bolt give that up. The touch area so keeps its full 190 units however the face moves.
GameObject& BuildBoostButton(GameObject& canvas) {
    // The root takes the touches and is placed by the layout; the face inside it sinks when held.
    auto& boost = ui::MakeImage(canvas, "BoostButton",
                                Place::At({1, 0}, {-kBoostButtonMargin, kBoostButtonMargin}, {kBoostButtonSize, kBoostButtonSize}, {1, 0}),
                                engine::Sprite{}, engine::Color::Clear());
    GameObject& root = boost.gameObject();
    // At 1.7 times the button the halo is 323 units wide, well past the touch area, so as a
    // raycast target it would catch presses meant for its surroundings.
    auto& halo = ui::MakeImage(root, "Halo", Place::At({0.5f, 0.5f}, {}, {kBoostButtonSize * 1.7f, kBoostButtonSize * 1.7f}, {0.5f, 0.5f}),
                               SpriteNamed("field/boost_glow"), {1, 0.72f, 0.25f, 0.95f});
    halo.raycastTarget = false;
    halo.gameObject().SetActive(false);
    auto& face = ui::MakeImage(root, "Face", Place::Fill(), SpriteNamed("ui/icon_bg"), {1, 0.75f, 0.3f, 1});
    face.raycastTarget = false;
    ui::MakeImage(face.gameObject(), "Bolt", Place::At({0.5f, 0.5f}, {}, {120, 120}, {0.5f, 0.5f}),
                  SpriteNamed("booster/3_extra_speed")).raycastTarget = false;
    root.AddComponent<Zendrik::SpeedBoostController>();
    auto& look = root.AddComponent<Zendrik::BoostButtonLook>();
    look.face = &face;
    look.halo = halo.objectHandle();
    return root;
}

// The button has no sprite for a mark; two child bars draw it. Each is 18 wide and centred 15 from
// the middle, so it covers 6 to 24 and the gap between them is 12.
GameObject& BuildPauseButton(GameObject& canvas) {
    auto& button = kit::MakeIconButton(canvas, "PauseButton",
                                       Place::At({1, 1}, {-kMargin, -kMargin}, {kPauseButtonSize, kPauseButtonSize}, {1, 1}),
                                       engine::Sprite{});
    GameObject& disc = button.gameObject();
    // Our own mark: two upright bars on the light disc.
    for (float x : {-15.0f, 15.0f})
        ui::MakeImage(disc, "Bar", Place::At({0.5f, 0.5f}, {x, 0}, {18, 44}, {0.5f, 0.5f}), engine::Sprite{}, kit::kInk)
            .raycastTarget = false;
    // The controller is looked up at press time because BuildGameScene adds it only after the
    // display is built. Without one a press does nothing.
    button.onClick.Subscribe([] {
        if (Zendrik::PauseController* pause = Zendrik::PauseController::instance) pause->Pause();
    });
    return disc;
}

// Pins a part to the canvas's bottom-left corner so the rectangle's min serves directly as its
// position. The size stays as designed and the scale does the shrinking, which takes the
// children's fixed offsets and text along. With the pivot in the same corner, scaling leaves min
// in place. An absent part, such as the boost button on a desktop, is skipped.
void Apply(GameObject* part, const engine::ui::Rect& rect, Vec2 designSize, float scale) {
    if (!part) return;
    auto* r = part->GetComponent<engine::ui::UiRect>();
    if (!r) return;
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0, 0};
    r->anchoredPosition = rect.min;
    r->sizeDelta = designSize;
    r->scale = {scale, scale};
}

}  // namespace

Vec2 HudPartSize(HudPart part) {
    switch (part) {
        case HudPart::Score: return kScoreSize;
        case HudPart::Clock: return kClockSize;
        case HudPart::Rivals: return kRivalsSize;
        case HudPart::Leaderboard: return kLeaderboardSize;
        case HudPart::Minimap: return kMinimapSize;
        case HudPart::Boosters: return kBoostersSize;
        case HudPart::BoostButton: return {kBoostButtonSize, kBoostButtonSize};
        case HudPart::PauseButton: return {kPauseButtonSize, kPauseButtonSize};
        case HudPart::KillFeed: return kKillFeedSize;
        default: return {0, 0};
    }
}

// Works from the canvas size and the touch flag alone and changes no object. Sides are raised to
// at least 1 and the scale is held between 0.25 and 1, so a window shrunk to nothing still gives
// usable numbers. The worked numbers below are for a touch canvas of 1920 by 1080, where the scale
// is 1.
HudLayout LayOutHud(Vec2 canvas, bool touch) {
    HudLayout out;
    const float w = std::max(canvas.x, 1.0f), h = std::max(canvas.y, 1.0f);
    const float k = std::clamp(std::min(w / kFullSizeWidth, h / kFullSizeHeight), 0.25f, 1.0f);
    out.scale = k;
    auto place = [&](HudPart part, Vec2 min) { out[part] = engine::ui::Rect::FromMinSize(min, HudPartSize(part) * k); };
    const float margin = kMargin * k, gap = kGap * k;
    using P = HudPart;

    // Order matters from here on, since many parts are placed from the rectangle of an earlier
    // one. The score's bottom edge is at 1080 - 24 - 86 = 970, so the minimap's is at 970 - 16 -
    // 236 = 718.
    place(P::Score, {margin, h - margin - kScoreSize.y * k});
    place(P::Minimap, {margin, out[P::Score].min.y - gap - kMinimapSize.y * k});
    place(P::Clock, {(w - kClockSize.x * k) * 0.5f, h - margin - kClockSize.y * k});
    place(P::Rivals, {(w - kRivalsSize.x * k) * 0.5f, out[P::Clock].min.y - kRivalsGap * k - kRivalsSize.y * k});
    place(P::Leaderboard, {w - margin - kLeaderboardSize.x * k, h - margin - kLeaderboardSize.y * k});

    if (touch) {
        place(P::BoostButton, {w - (kBoostButtonMargin + kBoostButtonSize) * k, kBoostButtonMargin * k});
        // Hangs from the leaderboard, whose bottom edge is at 652: 652 - 16 - 96 = 540.
        place(P::PauseButton, {w - margin - kPauseButtonSize * k, out[P::Leaderboard].min.y - gap - kPauseButtonSize * k});
    } else {
        // With no height its max.y is 0, so in portrait the boosters alone set the joystick's
        // lower edge.
        out[P::BoostButton] = {{w, 0}, {w, 0}};  // no buttons: empty corners
        out[P::PauseButton] = {{w, h}, {w, h}};
    }
    // The kill lines under the leaderboard, or left of the pause button that stands there.
    if (touch)
        place(P::KillFeed, {out[P::PauseButton].min.x - gap - kKillFeedSize.x * k, out[P::PauseButton].max.y - kKillFeedSize.y * k});
    else
        place(P::KillFeed, {w - margin - kKillFeedSize.x * k, out[P::Leaderboard].min.y - gap - kKillFeedSize.y * k});
    // With touch the boosters end a margin left of the boost button, at 1920 - (250 + 24) = 1646,
    // and start at 1118. Without it they end at 1896 and start at 1368.
    const float rowRight = touch ? w - (kBoostButtonInset + kMargin) * k : w - margin;
    place(P::Boosters, {rowRight - kBoostersSize.x * k, kBoostersBottom * k});

    // The joystick takes presses in the room the panels leave: the left part of a landscape
    // screen, the whole band between the top and bottom rows of a portrait one.
    const bool portrait = h > w;
    // In landscape the area ends at 55 percent of the width or a gap before the boosters,
    // whichever is less: min(1056, 1118 - 16) = 1056. In portrait the boosters lie below it
    // instead of beside it, so it takes the full width and starts above them.
    const float right = portrait ? w : std::min(w * 0.55f, out[P::Boosters].min.x - gap);
    const float bottom = portrait ? std::max(out[P::Boosters].max.y, out[P::BoostButton].max.y) + gap : 0.0f;
    float top = h;
    // Only a part that begins left of the area's right edge can lower its top. Here the minimap
    // decides, 718 - 16 = 702, while the leaderboard, starting at 1536, does not count. On a touch
    // canvas of 720 by 1280 the kill feed is the lowest and sets the top at about 885.
    for (P above : {P::Score, P::Minimap, P::Clock, P::Rivals, P::Leaderboard, P::PauseButton, P::KillFeed})
        if (out[above].min.x < right && out[above].width() > 0) top = std::min(top, out[above].min.y - gap);
    // On a tiny canvas the right edge can come out negative and the top below the bottom; these
    // limits make the area empty rather than inside out.
    out[P::Joystick] = {{0, bottom}, {std::max(right, 0.0f), std::max(top, bottom)}};
    return out;
}

// Searches only the canvas's direct children, and only once, so the minimap and boosters must
// already hang there under the expected names. Otherwise their slots stay empty and they keep
// their builders' placement. The layout pass at the end puts the parts in place at once.
void HudLayoutController::Start() {
    GameObject& canvas = gameObject();
    for (const auto& child : canvas.transform().children()) {
        GameObject* o = child.Get();
        if (!o) continue;
        if (o->name == kMinimapName) parts[static_cast<std::size_t>(HudPart::Minimap)] = o->handle();
        if (o->name == kBoostersName) parts[static_cast<std::size_t>(HudPart::Boosters)] = o->handle();
    }
    // The minimap sits over the field like the other panels, so it is as opaque as they are.
    if (GameObject* map = Part(HudPart::Minimap))
        if (auto* frame = map->GetComponent<engine::ui::Image>()) frame->color = kPanelTint;
    LateUpdate();
}

void HudLayoutController::LateUpdate() {
    const auto* canvas = gameObject().GetComponent<engine::ui::Canvas>();
    if (!canvas) return;
    // Touch is judged by the boost button's slot, not by the platform, so the layout agrees with
    // what was built.
    const HudLayout layout = LayOutHud(canvas->Size(), Part(HudPart::BoostButton) != nullptr);
    for (std::size_t i = 0; i < kHudPartCount; ++i) {
        const auto part = static_cast<HudPart>(i);
        // The joystick's rectangle is already in canvas units, so it is applied at scale 1, and
        // its ring and knob stay full size on small screens.
        if (part == HudPart::Joystick) Apply(Part(part), layout[part], layout[part].size(), 1);
        else Apply(Part(part), layout[part], HudPartSize(part), layout.scale);
    }
}

// Each row's place is its index in the parent's child list: the third sits at y = -68. A handle
// whose object is gone is skipped but still counts, so the rows below do not close up.
void LeaderboardRowLayout::LateUpdate() {
    GameObject* parent = rows.Get();
    if (!parent) return;
    const auto& children = parent->transform().children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (GameObject* row = children[i].Get())
            if (auto* r = row->GetComponent<engine::ui::UiRect>()) r->anchoredPosition = {0, -34.0f * static_cast<float>(i)};
}

// Placement given here to a slotted part is only a starting value until the layout controller
// runs, while offsets inside a part stay. The rivals' -104, for one, is margin, clock and gap: 24
// + 70 + 10.
HudRefs BuildGameHud(engine::Runtime& rt) {
    HudRefs refs;
    AddEventSystem(rt);
    GameObject& canvas = ui::MakeCanvas("HUD", 0);
    refs.canvas = canvas.handle();

    // Score, top left.
    auto& scoreBox = ui::MakeImage(canvas, "ScoreGroup", Place::At({0, 1}, {kMargin, -kMargin}, kScoreSize, {0, 1}),
                                   SpriteNamed("ui/panel"), kPanelTint);
    refs.scoreGroup = scoreBox.objectHandle();
    ui::MakeImage(scoreBox.gameObject(), "Icon", Place::At({0, 0.5f}, {16, 0}, {56, 56}, {0, 0.5f}), SpriteNamed("ui/trophy"));
    ui::MakeLabel(scoreBox.gameObject(), "Caption", Place::At({0, 1}, {84, -8}, {200, 28}, {0, 1}), "LENGTH", 20,
                  TextAlignment::MiddleLeft);
    refs.score = ui::MakeLabel(scoreBox.gameObject(), "Score", Place::At({0, 0}, {84, 8}, {200, 46}, {0, 0}), "0", 40,
                               TextAlignment::MiddleLeft, true).objectHandle();

    // Clock, top centre.
    auto& clockBox = ui::MakeImage(canvas, "Clock", Place::At({0.5f, 1}, {0, -kMargin}, kClockSize, {0.5f, 1}),
                                   SpriteNamed("ui/panel"), kPanelTint);
    ui::MakeImage(clockBox.gameObject(), "Icon", Place::At({0, 0.5f}, {14, 0}, {44, 44}, {0, 0.5f}), SpriteNamed("ui/clock"));
    refs.timer = ui::MakeLabel(clockBox.gameObject(), "Time", Place::At({0, 0.5f}, {70, 0}, {140, 60}, {0, 0.5f}), "", 40,
                               TextAlignment::MiddleCenter, true).objectHandle();

    // Rivals left (elimination), under the clock.
    auto& rivals = ui::MakeImage(canvas, "EliminationGroup", Place::At({0.5f, 1}, {0, -104}, kRivalsSize, {0.5f, 1}),
                                 SpriteNamed("ui/panel"), kPanelTint);
    refs.eliminationGroup = rivals.objectHandle();
    ui::MakeImage(rivals.gameObject(), "Icon", Place::At({0, 0.5f}, {14, 0}, {40, 40}, {0, 0.5f}), SpriteNamed("ui/skull"));
    refs.remainingEnemies = ui::MakeLabel(rivals.gameObject(), "Count", Place::At({0, 0.5f}, {70, 0}, {140, 50}, {0, 0.5f}),
                                          "", 34, TextAlignment::MiddleCenter, true).objectHandle();

    GameObject& leaderboard = BuildLeaderboard(rt, canvas);

    // The floating joystick takes presses on the left part of the screen.
    GameObject& stickArea = ui::MakeRect(canvas, "Joystick", Place{{0, 0}, {0.55f, 0.8f}, {}, {0, 0}, {0.5f, 0.5f}});
    refs.joystickObject = stickArea.handle();
    stickArea.AddComponent<engine::ui::Image>().color = engine::Color::Clear();  // catches the touches
    // Ring and knob are not raycast targets, so a press on them still reaches the clear image of
    // the area, the object that holds the IngameJoystick.
    auto& ring = ui::MakeImage(stickArea, "Ring", Place::At({0, 0}, {260, 260}, {300, 300}, {0.5f, 0.5f}),
                               SpriteNamed("ui/joystick_ring"));
    auto& knob = ui::MakeImage(ring.gameObject(), "Handle", Place::At({0.5f, 0.5f}, {}, {130, 130}, {0.5f, 0.5f}),
                               SpriteNamed("ui/joystick_handle"));
    ring.raycastTarget = false;
    knob.raycastTarget = false;
    auto& stick = stickArea.AddComponent<Zendrik::IngameJoystick>();
    stick.background = ring.gameObject().GetComponent<engine::ui::UiRect>();
    stick.handle = knob.gameObject().GetComponent<engine::ui::UiRect>();
    refs.joystick = &stick;

    auto& layout = canvas.AddComponent<HudLayoutController>();
    auto slot = [&layout](HudPart part, engine::ObjectHandle o) { layout.parts[static_cast<std::size_t>(part)] = o; };
    // The boost button, bottom right, for touch play.
    if (engine::Application::isMobilePlatform()) {
        // Filling this slot is what switches LayOutHud to its touch arrangement.
        slot(HudPart::BoostButton, BuildBoostButton(canvas).handle());
        // Desktops pause by key; a button there would sit under the steering pointer.
        slot(HudPart::PauseButton, BuildPauseButton(canvas).handle());
    }
    slot(HudPart::Score, scoreBox.objectHandle());
    slot(HudPart::Clock, clockBox.objectHandle());
    slot(HudPart::Rivals, rivals.objectHandle());
    slot(HudPart::Leaderboard, leaderboard.handle());
    slot(HudPart::Joystick, stickArea.handle());
    slot(HudPart::KillFeed, BuildKillFeed(canvas).handle());
    AddMatchFeedback(canvas);

    // The game-over panel, shown when the match has ended.
    refs.gameoverPanel = BuildGameoverPanel(rt);
    return refs;
}

}  // namespace content
