#include "boosters/ingame_booster_controller.hpp"

#include "match/game_controller.hpp"

namespace Zendrik {

void IngameBoosterController::ApplyReposition() { StartCoroutine(ApplyRepositionCo()); }

void IngameBoosterController::Show(bool visible) {
    if (engine::GameObject* body = bodyParent.Get()) body->SetActive(visible);
    if (engine::GameObject* icon = minimapIcon.Get()) icon->SetActive(visible);
    // The trigger is off exactly while the body is hidden, so a pickup can never be taken twice
    // before it has moved.
    if (engine::SphereCollider* trigger = boosterCollider.Get()) trigger->SetEnabled(visible);
}

engine::Coroutine IngameBoosterController::ApplyRepositionCo() {
    Show(false);
    transform().SetPosition(GameController::GetRandomPositionInMap());
    co_await engine::WaitForSeconds(repositionCooldown);
    Show(true);
}

bool IngameBoosterController::IsAvailable() const {
    const engine::SphereCollider* trigger = boosterCollider.Get();
    return trigger && trigger->isActiveAndEnabled();
}

}  // namespace Zendrik
