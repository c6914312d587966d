/*
 * Keeps the crown on the leading snake. The leaderboard's event picks the target through
 * UpdateCrownStatus, and Update copies the target's position and head size on each frame, so the
 * crown moves smoothly between refreshes.
 */
#include "standings/crown_controller.hpp"

#include "match/snake.hpp"
#include "standings/ingame_leaderboard_manager.hpp"

namespace Zendrik {

void CrownController::OnEnable() {
    leaderboardUpdated_ = engine::EventConnection<>(IngameLeaderboardManager::OnLeaderboardUpdated, [this] { UpdateCrownStatus(); });
}

void CrownController::OnDisable() { leaderboardUpdated_.Reset(); }

void CrownController::UpdateCrownStatus() {
    engine::GameObject* top = IngameLeaderboardManager::instance ? IngameLeaderboardManager::instance->GetTopPlayer() : nullptr;
    // A handle is kept instead of a pointer: if the leader disappears between two refreshes, Get
    // returns null and Update parks the crown.
    target = top ? top->handle() : engine::ObjectHandle{};
}

void CrownController::Update() {
    engine::Transform& t = transform();
    if (engine::GameObject* leader = target.Get()) {
        t.SetPosition(leader->transform().position());
        // The crown keeps its own rotation: it stays upright however the head turns.
        const Snake* snake = leader->GetComponent<Snake>();
        const engine::GameObject* head = snake ? snake->headPart.Get() : nullptr;
        if (head) {
            // A head scaled to 2 with a ratio of 1.02 gives a crown scale of 2.04. Without a snake
            // or head part the last scale stays.
            const float s = head->transform().localScale().x * scaleUpRatio;
            t.SetLocalScale({s, s, 1});
        }
        return;
    }
    if (t.parent()) t.SetParent({}, true);
    t.SetPosition(kParkedPosition);
}

}  // namespace Zendrik
