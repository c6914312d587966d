#include "boosters/magnet_collision_controller.hpp"

#include "match/player_controller.hpp"

namespace Zendrik {

void MagnetCollisionController::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& touched = other.gameObject();
    if (!touched.CompareTag("Food") && !touched.CompareTag("GhostFood")) return;
    engine::GameObject* root = rootParent.Get();
    // Only the player eats through a magnet; a circle on any other head passes nothing on.
    if (!root || !root->CompareTag("PlayerHead")) return;
    if (auto* player = root->GetComponent<PlayerController>()) player->OnMagnetTriggerEnter(other);
}

}  // namespace Zendrik
