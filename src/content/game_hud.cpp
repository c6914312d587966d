#include "content/game_hud.hpp"

#include "content/assets.hpp"
#include "content/gameover_panel_content.hpp"
#include "content/scene_common.hpp"
#include "content/ui_builders.hpp"
#include "engine/core/application.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/ui.hpp"
#include "match/game_controller.hpp"
#include "standings/ingame_leaderboard_manager.hpp"
#include "standings/list_item.hpp"

namespace content {

using engine::GameObject;
using engine::Vec2;
using engine::ui::TextAlignment;
using ui::Place;

namespace {

constexpr engine::Color kPanelTint{0.06f, 0.08f, 0.14f, 0.72f};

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

void BuildLeaderboard(engine::Runtime& rt, GameObject& canvas) {
    auto& panel = ui::MakeImage(canvas, "Leaderboard", Place::At({1, 1}, {-24, -24}, {360, 404}, {1, 1}),
                                SpriteNamed("ui/panel"), kPanelTint);
    ui::MakeLabel(panel.gameObject(), "Title", Place{{0, 1}, {1, 1}, {0, -6}, {0, 40}, {0.5f, 1}}, "Leaderboard", 26,
                  TextAlignment::MiddleCenter, true);
    GameObject& rows = ui::MakeRect(panel.gameObject(), "Rows", Place{{0, 0}, {1, 1}, {0, -24}, {0, -56}, {0.5f, 0.5f}});
    // Rows stack downward from the top; each row places itself by its index once it has a name.
    GameObject& boardObject = rt.CreateObject("IngameLeaderboardManager");
    auto& board = boardObject.AddComponent<Zendrik::IngameLeaderboardManager>();
    board.listItemsParent = rows.handle();
    board.listItemTemplate = LeaderboardRowPrefab();
    board.tierColors = {{1, 0.84f, 0.2f, 1}, {0.85f, 0.88f, 0.95f, 1}, {0.9f, 0.6f, 0.35f, 1}};
    board.defaultColor = {1, 1, 1, 0.92f};
    boardObject.AddComponent<LeaderboardRowLayout>().rows = rows.handle();
}

}  // namespace

void LeaderboardRowLayout::LateUpdate() {
    GameObject* parent = rows.Get();
    if (!parent) return;
    const auto& children = parent->transform().children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (GameObject* row = children[i].Get())
            if (auto* r = row->GetComponent<engine::ui::UiRect>()) r->anchoredPosition = {0, -34.0f * static_cast<float>(i)};
}

HudRefs BuildGameHud(engine::Runtime& rt) {
    HudRefs refs;
    AddEventSystem(rt);
    GameObject& canvas = ui::MakeCanvas("HUD", 0);
    refs.canvas = canvas.handle();

    // Score, top left.
    auto& scoreBox = ui::MakeImage(canvas, "ScoreGroup", Place::At({0, 1}, {24, -24}, {300, 86}, {0, 1}),
                                   SpriteNamed("ui/panel"), kPanelTint);
    refs.scoreGroup = scoreBox.objectHandle();
    ui::MakeImage(scoreBox.gameObject(), "Icon", Place::At({0, 0.5f}, {16, 0}, {56, 56}, {0, 0.5f}), SpriteNamed("ui/trophy"));
    ui::MakeLabel(scoreBox.gameObject(), "Caption", Place::At({0, 1}, {84, -8}, {200, 28}, {0, 1}), "LENGTH", 20,
                  TextAlignment::MiddleLeft);
    refs.score = ui::MakeLabel(scoreBox.gameObject(), "Score", Place::At({0, 0}, {84, 8}, {200, 46}, {0, 0}), "0", 40,
                               TextAlignment::MiddleLeft, true).objectHandle();

    // Clock, top centre.
    auto& clockBox = ui::MakeImage(canvas, "Clock", Place::At({0.5f, 1}, {0, -24}, {220, 70}, {0.5f, 1}),
                                   SpriteNamed("ui/panel"), kPanelTint);
    ui::MakeImage(clockBox.gameObject(), "Icon", Place::At({0, 0.5f}, {14, 0}, {44, 44}, {0, 0.5f}), SpriteNamed("ui/clock"));
    refs.timer = ui::MakeLabel(clockBox.gameObject(), "Time", Place::At({0, 0.5f}, {70, 0}, {140, 60}, {0, 0.5f}), "", 40,
                               TextAlignment::MiddleCenter, true).objectHandle();

    // Rivals left (elimination), under the clock.
    auto& rivals = ui::MakeImage(canvas, "EliminationGroup", Place::At({0.5f, 1}, {0, -104}, {220, 60}, {0.5f, 1}),
                                 SpriteNamed("ui/panel"), kPanelTint);
    refs.eliminationGroup = rivals.objectHandle();
    ui::MakeImage(rivals.gameObject(), "Icon", Place::At({0, 0.5f}, {14, 0}, {40, 40}, {0, 0.5f}), SpriteNamed("ui/skull"));
    refs.remainingEnemies = ui::MakeLabel(rivals.gameObject(), "Count", Place::At({0, 0.5f}, {70, 0}, {140, 50}, {0, 0.5f}),
                                          "", 34, TextAlignment::MiddleCenter, true).objectHandle();

    BuildLeaderboard(rt, canvas);

    // The floating joystick takes presses on the left part of the screen.
    GameObject& stickArea = ui::MakeRect(canvas, "Joystick", Place{{0, 0}, {0.55f, 0.8f}, {}, {0, 0}, {0.5f, 0.5f}});
    refs.joystickObject = stickArea.handle();
    stickArea.AddComponent<engine::ui::Image>().color = engine::Color::Clear();  // catches the touches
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

    // The boost button, bottom right, for touch play.
    if (engine::Application::isMobilePlatform()) {
        auto& boost = ui::MakeImage(canvas, "BoostButton",
                                    Place::At({1, 0}, {-kBoostButtonMargin, kBoostButtonMargin}, {kBoostButtonSize, kBoostButtonSize}, {1, 0}),
                                    SpriteNamed("ui/icon_bg"), {1, 0.75f, 0.3f, 0.9f});
        ui::MakeImage(boost.gameObject(), "Bolt", Place::At({0.5f, 0.5f}, {}, {120, 120}, {0.5f, 0.5f}),
                      SpriteNamed("booster/3_extra_speed")).raycastTarget = false;
        boost.gameObject().AddComponent<Zendrik::SpeedBoostController>();
    }

    // The game-over panel, shown when the match has ended.
    refs.gameoverPanel = BuildGameoverPanel(rt);
    return refs;
}

}  // namespace content
