#include "content/pause_overlay_content.hpp"

#include "content/screen_kit.hpp"
#include "engine/core/runtime.hpp"
#include "match/pause_controller.hpp"

namespace content {

using engine::GameObject;
using engine::ui::TextAlignment;
using ui::Place;

namespace {

// Over the heads-up display and its buttons, under the loading overlay.
constexpr int kPauseCanvasOrder = 30;

void OnClick(kit::TextButton button, void (Zendrik::PauseController::*action)()) {
    button.button->onClick.Subscribe([action] {
        if (Zendrik::PauseController* pause = Zendrik::PauseController::instance) (pause->*action)();
    });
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
                auto& window = kit::MakeWindow(root, "Panel", Place::At({0.5f, 0.5f}, {}, {620, 600}, {0.5f, 0.5f}));
                GameObject& panel = window.gameObject();
                parts.panel = panel.handle();
                kit::MakeTitle(panel, "Title", Place{{0, 1}, {1, 1}, {0, -36}, {-60, 90}, {0.5f, 1}}, "PAUSED", 72);
                const engine::Vec2 buttonSize{420, 104};
                OnClick(kit::MakeTextButton(panel, Zendrik::PauseController::kResumeButtonName, Place::At({0.5f, 1}, {0, -170}, buttonSize, {0.5f, 1}),
                                            "RESUME", kit::kGreen, 40),
                        &Zendrik::PauseController::Resume);
                OnClick(kit::MakeTextButton(panel, "RestartButton", Place::At({0.5f, 1}, {0, -300}, buttonSize, {0.5f, 1}),
                                            "RESTART", kit::kBlue, 40),
                        &Zendrik::PauseController::RestartMatch);
                // Not "MenuButton": Escape and B resume from here, they don't leave the match.
                OnClick(kit::MakeTextButton(panel, "LeaveButton", Place::At({0.5f, 1}, {0, -430}, buttonSize, {0.5f, 1}),
                                            "MENU", kit::kWhite, 40),
                        &Zendrik::PauseController::LeaveToMenu);

                // Above the middle, where the player's own snake is: it stays in sight to get ready.
                auto& number = ui::MakeLabel(root, "Countdown", Place::At({0.5f, 0.5f}, {0, 300}, {400, 300}, {0.5f, 0.5f}), "", 200,
                                             TextAlignment::MiddleCenter, true);
                number.raycastTarget = false;
                number.gameObject().SetActive(false);
                parts.countdown = &number;
            }};
}

}  // namespace content
