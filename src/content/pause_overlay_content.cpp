#include "content/pause_overlay_content.hpp"

#include "content/assets.hpp"
#include "content/match_prefabs.hpp"
#include "content/menu_panels_content.hpp"
#include "content/screen_kit.hpp"
#include "engine/core/runtime.hpp"
#include "match/pause_controller.hpp"
#include "menu/settings_match_palette.hpp"

namespace content {

using engine::GameObject;
using engine::ui::TextAlignment;
using ui::Place;

namespace {

// Over the heads-up display and its buttons, under the loading overlay.
constexpr int kPauseCanvasOrder = 30;

template <typename Action>
void OnClick(engine::ui::Button& button, Action action) {
    button.onClick.Subscribe([action] {
        if (Zendrik::PauseController* pause = Zendrik::PauseController::instance) action(*pause);
    });
}

void OnClick(kit::TextButton button, void (Zendrik::PauseController::*action)()) {
    OnClick(*button.button, [action](Zendrik::PauseController& pause) { (pause.*action)(); });
}

/// The menu's settings panel, over the pause panel: its animations run on real time, since the
/// match's own stands still while paused.
void AddSettings(GameObject& root, Zendrik::PauseOverlayParts& parts) {
    const SettingsPanelParts settings = MakeSettingsPanel(root);
    // The menu keeps its mute switches beside the panel; here they sit in the tab row's free end.
    if (GameObject* window = settings.root->transform().Find("Window"))
        MakeAudioSwitches(*window, Place::At({1, 1}, {-124, -120}, {80, 80}, {1, 1}), Place::At({1, 1}, {-30, -120}, {80, 80}, {1, 1}));
    OnClick(*settings.close, [](Zendrik::PauseController& pause) { pause.CloseSettings(); });
    for (std::size_t i = 0; i < settings.tabs.size(); ++i) {
        const int tab = static_cast<int>(i);
        OnClick(*settings.tabs[i], [tab](Zendrik::PauseController& pause) { pause.SelectSettingsTab(tab); });
        parts.settingsTabs.push_back(settings.tabs[i]);
    }
    parts.settingsPages = settings.pages;
    parts.tabSprites = {SpriteNamed("ui/tab_selected"), SpriteNamed("ui/tab")};
    for (engine::ObjectHandle page : settings.pages)
        if (engine::GameObject* o = page.Get())
            if (auto* animator = o->GetComponent<engine::ui::Animator>()) animator->useUnscaledTime = true;
    if (auto* animator = settings.root->GetComponent<engine::ui::Animator>()) animator->useUnscaledTime = true;
    settings.root->SetActive(false);
    parts.settings = settings.root->handle();
    // The match was built in the palette of its start; a change made here shows at once.
    auto& palette = root.AddComponent<Zendrik::MatchPaletteFollower>();
    palette.borderSprite = SpriteNamed("field/border");
    palette.borderSafeSprite = SpriteNamed("field/border_safe");
    palette.outlineDisc = SpriteNamed("field/outline_disc");
    palette.outlineSortingOrder = order::kGlow + 1;
}

}  // namespace

engine::Prefab PauseOverlayPrefab() {
    return {"PauseOverlay", [](GameObject& root) {
                auto& canvas = root.AddComponent<engine::ui::Canvas>();
                canvas.referenceResolution = {kit::kSafeSide, kit::kSafeSide};
                canvas.scaleMode = engine::ui::CanvasScaleMode::Expand;
                canvas.sortingOrder = kPauseCanvasOrder;
                auto& parts = root.AddComponent<Zendrik::PauseOverlayParts>();
                // Takes every press, so neither the joystick nor a booster button reacts under it.
                parts.dimmer = &kit::MakeDimmer(root, 0.62f);

                // Within 540 units of the centre: whole on screen from 21:9 to a tall phone.
                auto& window = kit::MakeWindow(root, "Panel", Place::At({0.5f, 0.5f}, {}, {620, 730}, {0.5f, 0.5f}));
                GameObject& panel = window.gameObject();
                parts.panel = panel.handle();
                kit::MakeTitle(panel, "Title", Place{{0, 1}, {1, 1}, {0, -36}, {-60, 90}, {0.5f, 1}}, "PAUSED", 72);
                const engine::Vec2 buttonSize{420, 104};
                const kit::TextButton resume = kit::MakeTextButton(panel, Zendrik::PauseController::kResumeButtonName,
                                                                   Place::At({0.5f, 1}, {0, -170}, buttonSize, {0.5f, 1}), "RESUME",
                                                                   kit::kGreen, 40);
                OnClick(resume, &Zendrik::PauseController::Resume);
                parts.resumeButton = resume.button->gameObject().handle();
                OnClick(kit::MakeTextButton(panel, "SettingsButton", Place::At({0.5f, 1}, {0, -300}, buttonSize, {0.5f, 1}),
                                            "SETTINGS", kit::kBlue, 40),
                        &Zendrik::PauseController::OpenSettings);
                OnClick(kit::MakeTextButton(panel, "RestartButton", Place::At({0.5f, 1}, {0, -430}, buttonSize, {0.5f, 1}),
                                            "RESTART", kit::kBlue, 40),
                        &Zendrik::PauseController::RestartMatch);
                // Not "MenuButton": Escape and B resume from here, they don't leave the match.
                OnClick(kit::MakeTextButton(panel, "LeaveButton", Place::At({0.5f, 1}, {0, -560}, buttonSize, {0.5f, 1}),
                                            "MENU", kit::kWhite, 40),
                        &Zendrik::PauseController::LeaveToMenu);

                // Above the middle, where the player's own snake is: it stays in sight to get ready.
                auto& number = ui::MakeLabel(root, "Countdown", Place::At({0.5f, 0.5f}, {0, 300}, {400, 300}, {0.5f, 0.5f}), "", 200,
                                             TextAlignment::MiddleCenter, true);
                number.raycastTarget = false;
                number.gameObject().SetActive(false);
                parts.countdown = &number;
                AddSettings(root, parts);
            }};
}

}  // namespace content
