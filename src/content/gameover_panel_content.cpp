#include "content/gameover_panel_content.hpp"

#include <functional>
#include <string>
#include <utility>

#include "content/assets.hpp"
#include "content/ui_builders.hpp"
#include "engine/core/application.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/pointer_target.hpp"
#include "engine/ui/ui.hpp"
#include "match/game_controller.hpp"
#include "progression/gameover_panel.hpp"
#include "progression/match_replay.hpp"

namespace content {

using engine::GameObject;
using engine::Vec2;
using engine::ui::TextAlignment;
using ui::Place;

namespace {

constexpr int kPanelCanvasOrder = 20;   // over the heads-up display and its buttons
constexpr int kReplayCanvasOrder = 25;  // over both while a replay plays
constexpr float kWindowHeight = 720;
constexpr float kReplayRowHeight = 100;  // the window grows by this when it offers a replay
constexpr engine::Color kCaption{0.7f, 0.76f, 0.92f, 1};
constexpr engine::Color kGold{1, 0.84f, 0.25f, 1};

engine::ui::TextLabel& Caption(GameObject& parent, const char* name, Place place, const char* text) {
    auto& label = ui::MakeLabel(parent, name, place, text, 24, TextAlignment::MiddleCenter, true);
    label.color = kCaption;
    return label;
}

engine::ui::TextLabel& Number(GameObject& parent, const char* name, Place place, float size) {
    return ui::MakeLabel(parent, name, place, "", size, TextAlignment::MiddleCenter, true);
}

GameObject& PanelButton(GameObject& parent, const char* name, Place place, const char* text, engine::Color tint,
                        std::function<void()> action) {
    auto& face = ui::MakeImage(parent, name, place, SpriteNamed("ui/button"), tint);
    face.type = engine::ui::ImageType::Sliced;
    auto& label = ui::MakeLabel(face.gameObject(), "Label", Place::Fill(), text, 34, TextAlignment::MiddleCenter, true);
    label.color = {0.1f, 0.12f, 0.2f, 1};
    label.outline = false;
    auto& button = face.gameObject().AddComponent<engine::ui::Button>();
    button.onClick.Subscribe(std::move(action));
    return face.gameObject();
}

void ControllerButton(GameObject& parent, const char* name, Place place, const char* text, engine::Color tint,
                      void (Zendrik::GameController::*action)()) {
    PanelButton(parent, name, place, text, tint, [action] {
        if (Zendrik::GameController* controller = Zendrik::GameController::instance) std::invoke(action, controller);
    });
}

/// The object and everything under it only show the game: left out of the match's state hash.
void MarkDisplayOnly(GameObject& o) {
    o.displayOnly = true;
    for (const engine::ObjectHandle& child : o.transform().children())
        if (GameObject* c = child.Get()) MarkDisplayOnly(*c);
}

/// The replay's own layer over everything: a small tag at the top, the progress bar and a hint
/// at the bottom, and a catcher over the whole screen whose press skips the replay.
void BuildReplayOverlay(GameObject& panelRoot, GameObject& window, GameObject& replayButton) {
    GameObject& root = ui::MakeCanvas("ReplayOverlay", kReplayCanvasOrder);
    GameObject& layer = ui::MakeRect(root, "ReplayLayer", Place::Fill());
    auto& catcher = ui::MakeImage(layer, "SkipCatcher", Place::Fill(), engine::Sprite{}, engine::Color::Clear());

    auto& tag = ui::MakeImage(layer, "Tag", Place::At({0.5f, 1}, {0, -32}, {250, 66}, {0.5f, 1}), SpriteNamed("ui/pill"),
                              {0.08f, 0.1f, 0.2f, 0.88f});
    tag.type = engine::ui::ImageType::Sliced;
    tag.raycastTarget = false;
    auto& dot = ui::MakeImage(tag.gameObject(), "Dot", Place::At({0, 0.5f}, {26, 0}, {30, 30}, {0, 0.5f}), SpriteNamed("ui/icon_bg"),
                              {1, 0.25f, 0.25f, 1});
    dot.preserveAspect = true;
    dot.raycastTarget = false;
    ui::MakeLabel(tag.gameObject(), "Label", Place{{0, 0}, {1, 1}, {20, 0}, {-40, 0}, {0.5f, 0.5f}}, "REPLAY", 36,
                  TextAlignment::MiddleCenter, true);

    const bool touch = engine::Application::isMobilePlatform();
    auto& hint = ui::MakeLabel(layer, "SkipHint", Place::At({0.5f, 0}, {0, 96}, {700, 40}, {0.5f, 0}),
                               touch ? "TAP TO SKIP" : "CLICK OR PRESS ESC TO SKIP", 26, TextAlignment::MiddleCenter, true);
    hint.color = kCaption;
    auto& track = ui::MakeImage(layer, "Progress", Place::At({0.5f, 0}, {0, 56}, {640, 28}, {0.5f, 0}), SpriteNamed("ui/progress_bg"));
    track.type = engine::ui::ImageType::Sliced;
    track.raycastTarget = false;
    auto& fill = ui::MakeImage(track.gameObject(), "Fill", Place::Fill(), SpriteNamed("ui/progress_fill"), {1, 1, 1, 1});
    fill.fillMethod = engine::ui::FillMethod::Horizontal;
    fill.fillOrigin = engine::ui::fill_origin::Left;
    fill.raycastTarget = false;
    fill.SetFillAmount(0);

    auto& replay = root.AddComponent<Zendrik::MatchReplay>();
    replay.panel = panelRoot.handle();
    replay.panelGroup = &panelRoot.AddComponent<engine::ui::CanvasGroup>();
    replay.replayButton = replayButton.handle();
    replay.window = window.GetComponent<engine::ui::UiRect>();
    replay.windowHeight = kWindowHeight;
    replay.replayRowHeight = kReplayRowHeight;
    replay.layer = layer.handle();
    replay.progressFill = &fill;
    engine::ui::PointerTarget::Require(catcher.gameObject()).onPointerDown.Subscribe([](const engine::ui::PointerEvent&) {
        if (Zendrik::MatchReplay* r = Zendrik::MatchReplay::instance) r->Skip();
    });
    MarkDisplayOnly(root);
}

}  // namespace

engine::ObjectHandle BuildGameoverPanel(engine::Runtime&) {

    GameObject& root = ui::MakeCanvas("GameoverPanel", kPanelCanvasOrder);
    // The backdrop takes every press, so nothing of the match underneath reacts any more, and
    // all but hides the field, so the results read on their own.
    ui::MakeImage(root, "Backdrop", Place::Fill(), engine::Sprite{}, {0.02f, 0.03f, 0.07f, 0.96f});

    auto& window = ui::MakeImage(root, "Window", Place::At({0.5f, 0.5f}, {}, {780, kWindowHeight}, {0.5f, 0.5f}),
                                 SpriteNamed("ui/panel"));
    window.type = engine::ui::ImageType::Sliced;
    GameObject& w = window.gameObject();
    ui::MakeLabel(w, "Title", Place{{0, 1}, {1, 1}, {0, -28}, {0, 80}, {0.5f, 1}}, "GAME OVER", 64,
                  TextAlignment::MiddleCenter, true);
    // What ended the match: a rival's name is the player's own words on the leaderboard, so it
    // is plain text, kept on one line however long it is.
    auto& cause = ui::MakeLabel(w, "Cause", Place{{0, 1}, {1, 1}, {0, -108}, {-60, 48}, {0.5f, 1}}, "", 34,
                                TextAlignment::MiddleCenter, true);
    cause.color = kGold;
    cause.richText = false;
    cause.fitOneLine = true;
    cause.minFontSize = 20;
    cause.gameObject().displayOnly = true;

    // Place and score, with the new-best mark under the score.
    GameObject& scoreGroup = ui::MakeRect(w, "NormalScoreGroup", Place::At({0.5f, 1}, {0, -170}, {700, 190}, {0.5f, 1}));
    Caption(scoreGroup, "PlaceCaption", Place::At({0.25f, 1}, {}, {300, 34}, {0.5f, 1}), "PLACE");
    auto& rank = Number(scoreGroup, "Rank", Place::At({0.25f, 1}, {0, -36}, {300, 90}, {0.5f, 1}), 80);
    Caption(scoreGroup, "ScoreCaption", Place::At({0.75f, 1}, {}, {300, 34}, {0.5f, 1}), "SCORE");
    ui::MakeImage(scoreGroup, "Trophy", Place::At({0.75f, 1}, {-120, -58}, {48, 48}, {0.5f, 1}), SpriteNamed("ui/trophy"))
        .preserveAspect = true;
    auto& score = Number(scoreGroup, "Score", Place::At({0.75f, 1}, {0, -36}, {300, 90}, {0.5f, 1}), 80);
    auto& newBest = ui::MakeLabel(scoreGroup, "NewBest", Place::At({0.75f, 0}, {0, 8}, {300, 44}, {0.5f, 0}), "NEW BEST!", 34,
                                  TextAlignment::MiddleCenter, true);
    newBest.color = kGold;

    // Elimination: the place among the survivors stands where place and score would be.
    GameObject& royaleGroup = ui::MakeRect(w, "EliminationGroup", Place::At({0.5f, 1}, {0, -170}, {700, 190}, {0.5f, 1}));
    Caption(royaleGroup, "Caption", Place::At({0.5f, 1}, {}, {600, 34}, {0.5f, 1}), "YOU FINISHED");
    auto& royaleRank = Number(royaleGroup, "Rank", Place::At({0.5f, 1}, {0, -36}, {400, 100}, {0.5f, 1}), 92);

    // Prize coins.
    GameObject& coins = ui::MakeRect(w, "Coins", Place::At({0.5f, 1}, {0, -372}, {400, 64}, {0.5f, 1}));
    ui::MakeImage(coins, "Coin", Place::At({0, 0.5f}, {40, 0}, {60, 60}, {0, 0.5f}), SpriteNamed("ui/coin")).preserveAspect = true;
    auto& plus = ui::MakeLabel(coins, "Plus", Place::At({0, 0.5f}, {110, 0}, {40, 60}, {0, 0.5f}), "+", 44,
                               TextAlignment::MiddleCenter, true);
    plus.color = kGold;
    auto& prize = ui::MakeLabel(coins, "Prize", Place::At({0, 0.5f}, {150, 0}, {240, 60}, {0, 0.5f}), "", 48,
                                TextAlignment::MiddleLeft, true);
    prize.color = kGold;

    // Level: the star with the level in it, then the bar with the total against the next threshold.
    GameObject& level = ui::MakeRect(w, "Level", Place::At({0.5f, 1}, {0, -452}, {640, 90}, {0.5f, 1}));
    auto& star = ui::MakeImage(level, "Star", Place::At({0, 0.5f}, {}, {90, 90}, {0, 0.5f}), SpriteNamed("ui/xp_star"));
    star.preserveAspect = true;
    auto& levelNumber = Number(star.gameObject(), "LevelNumber", Place::Fill(), 36);
    auto& track = ui::MakeImage(level, "XpBar", Place::At({0, 0.5f}, {110, 0}, {530, 44}, {0, 0.5f}), SpriteNamed("ui/progress_bg"));
    track.type = engine::ui::ImageType::Sliced;
    auto& bar = ui::MakeImage(track.gameObject(), "Fill", Place::Fill(), SpriteNamed("ui/progress_fill"), {0.35f, 0.75f, 1, 1});
    bar.fillMethod = engine::ui::FillMethod::Horizontal;
    bar.fillOrigin = engine::ui::fill_origin::Left;
    bar.SetFillAmount(0);
    auto& xp = ui::MakeLabel(track.gameObject(), "XpText", Place::Fill(), "", 26, TextAlignment::MiddleCenter, true);

    ControllerButton(w, "PlayAgainButton", Place::At({0.5f, 0}, {-170, 40}, {300, 96}, {0.5f, 0}), "PLAY AGAIN",
                     {0.55f, 1, 0.6f, 1}, &Zendrik::GameController::Restart);
    ControllerButton(w, "MenuButton", Place::At({0.5f, 0}, {170, 40}, {300, 96}, {0.5f, 0}), "MENU", {1, 1, 1, 1},
                     &Zendrik::GameController::LoadMenu);
    // The last seconds again, in the row the window grows by when there is something to play.
    GameObject& replayButton =
        PanelButton(w, "ReplayButton", Place::At({0.5f, 0}, {0, 40 + 96 + 18}, {300, 82}, {0.5f, 0}), "REPLAY",
                    {0.55f, 0.82f, 1, 1}, [] {
                        if (Zendrik::MatchReplay* r = Zendrik::MatchReplay::instance) r->Play();
                    });
    MarkDisplayOnly(replayButton);

    auto& panel = root.AddComponent<Zendrik::GameoverPanel>();
    panel.normalScoreGroup = scoreGroup.handle();
    panel.rankUI = &rank;
    panel.scoreUI = &score;
    panel.newBestUI = newBest.objectHandle();
    panel.currentLevelUI = &levelNumber;
    panel.xpUI = &xp;
    panel.prizeCoinUI = &prize;
    panel.xpBarUI = &bar;
    panel.battleRoyaleGroup = royaleGroup.handle();
    panel.battleRoyaleRankUI = &royaleRank;
    panel.causeUI = &cause;

    BuildReplayOverlay(root, w, replayButton);

    // Hidden until the match ends, so the panel wakes and fills itself only then.
    root.SetActive(false);
    return root.handle();
}

}  // namespace content
