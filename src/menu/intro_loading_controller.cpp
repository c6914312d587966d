/*
 * Switches the loading panel on when the scene wakes, then runs one timed sequence from Start:
 * wait for GameController::loadingDelay, play the hiding animation, switch the panel off and call
 * StartTheGame.
 */
#include "menu/intro_loading_controller.hpp"

#include "engine/core/game_object.hpp"
#include "match/game_controller.hpp"

namespace Zendrik {

void IntroLoadingController::Awake() {
    if (engine::GameObject* panel = loadingPanel.Get()) {
        panel->SetActive(true);
        lpAnimator = panel->GetComponent<engine::ui::Animator>();
    }
}

void IntroLoadingController::Start() { StartCoroutine(HideLoadingPanel()); }

engine::Coroutine IntroLoadingController::HideLoadingPanel() {
    co_await engine::WaitForSeconds(GameController::loadingDelay);
    if (engine::ui::Animator* animator = lpAnimator.Get()) animator->Play("HideLoadingPanel");
    // Keeps the panel active for half a second so the animation can be seen.
    co_await engine::WaitForSeconds(0.5f);
    if (engine::GameObject* panel = loadingPanel.Get()) panel->SetActive(false);
    if (GameController::instance) GameController::instance->StartTheGame();
}

}  // namespace Zendrik
