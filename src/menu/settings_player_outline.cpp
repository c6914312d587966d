/*
 * Compares the player's snake with the rims it has on every LateUpdate, and adds, rebinds or
 * switches rims to match. Slot i of rims_ goes with part i, the head first and the body after it.
 * Rims are switched off rather than removed, so they are used again when the setting comes back
 * on.
 */
#include "menu/settings_player_outline.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "match/game_controller.hpp"
#include "match/snake.hpp"
#include "menu/settings_palette.hpp"
#include "menu/settings_player.hpp"

namespace Zendrik {

void PlayerOutlineController::LateUpdate() {
    engine::GameObject* player = GameController::mainPlayerObject.Get();
    const Snake* snake = player ? player->GetComponent<Snake>() : nullptr;
    const bool wanted = snake && PlayerSettings::ColourSafe();
    // Stays empty without a player's snake or with the setting off, so the next loop switches
    // every rim off.
    std::vector<engine::ObjectHandle> parts;
    if (wanted) {
        parts.push_back(snake->headPart);
        parts.insert(parts.end(), snake->bodyParts.begin(), snake->bodyParts.end());
    }
    // Rims of segments that are gone go with them; the rest follow the body as it grows.
    for (std::size_t i = parts.size(); i < rims_.size(); ++i)
        if (PlayerOutlineSprite* rim = rims_[i].Get(); rim && rim->enabled()) rim->SetEnabled(false);
    // The list never shrinks: with 12 slots and 9 parts, slots 9 to 11 keep their disabled rims
    // for later.
    rims_.resize(std::max(rims_.size(), parts.size()));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        engine::GameObject* segment = parts[i].Get();
        if (!segment) continue;
        PlayerOutlineSprite* rim = rims_[i].Get();
        // A slot may now stand for another segment than last frame. Looking for a rim already on
        // that segment first keeps it from getting a second one.
        if (!rim || &rim->gameObject() != segment) {
            rim = segment->GetComponent<PlayerOutlineSprite>();
            if (!rim) rim = &segment->AddComponent<PlayerOutlineSprite>(discSprite, sortingOrder);
            rims_[i] = rim;
        }
        rim->size = engine::Vec2{sizeOverSegment, sizeOverSegment};
        rim->color = palette::kPlayerOutline;
        if (!rim->enabled()) rim->SetEnabled(true);
    }
}

int PlayerOutlineController::OutlinedSegments() const {
    int n = 0;
    for (const auto& rim : rims_)
        if (const PlayerOutlineSprite* r = rim.Get(); r && r->enabled()) ++n;
    return n;
}

}  // namespace Zendrik
