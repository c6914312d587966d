#pragma once
// The colours that tell the player's snake and the hazards apart, in the game's own palette or,
// with the colour-safe setting, in one that keeps green/red pairs out (blue and orange instead),
// so players with the common colour-vision deficiencies can tell them apart.
#include "engine/core/math.hpp"
#include "menu/settings_player.hpp"

namespace Zendrik::palette {

/// The player's row on the match's leaderboard.
inline engine::Color PlayerRow() {
    return PlayerSettings::ColourSafe() ? engine::Color{0.35f, 0.75f, 1, 1} : engine::Color{0, 1, 0, 1};
}
/// The player's dot on the minimap.
inline engine::Color MapPlayer() {
    return PlayerSettings::ColourSafe() ? engine::Color{0.3f, 0.7f, 1, 1} : engine::Color{0.2f, 1, 0.35f, 1};
}
/// The field's deadly edge on the minimap.
inline engine::Color MapEdge() {
    return PlayerSettings::ColourSafe() ? engine::Color{1, 0.7f, 0.1f, 0.95f} : engine::Color{1.0f, 0.42f, 0.3f, 0.95f};
}
/// The sprite of the border's hazard band.
inline const char* BorderSprite() { return PlayerSettings::ColourSafe() ? "field/border_safe" : "field/border"; }
/// The outline around the player's snake (drawn only with the safe palette).
inline constexpr engine::Color kPlayerOutline{1, 1, 1, 0.95f};

}  // namespace Zendrik::palette
