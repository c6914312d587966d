#pragma once
// A match is built in the palette the player had chosen; this follows a change of the colour-safe
// setting made while the match is on (from the pause panel's settings): the border's band, the
// minimap's edge and player dot, and the rim around the player's snake take the new palette at
// once. The leaderboard reads the palette itself.
#include "engine/core/component.hpp"
#include "engine/core/events.hpp"
#include "engine/render/sprite.hpp"

namespace Zendrik {

class MatchPaletteFollower : public engine::Component {
public:
    /// The border's band in the game's palette and in the safe one.
    engine::Sprite borderSprite, borderSafeSprite;
    /// For the rim, when the match was built without one.
    engine::Sprite outlineDisc;
    int outlineSortingOrder = 9;

    void OnEnable() override;
    void OnDisable() override;
    /// Recolours the match for the setting as it is now.
    void Recolour();

private:
    engine::EventConnection<> changedConnection_;
};

}  // namespace Zendrik
