#include "boosters/boosters_controller.hpp"

namespace Zendrik {
void BoostersController::OnPlayerTookPickup(PlayerController&, engine::GameObject&) {}
}  // namespace Zendrik
