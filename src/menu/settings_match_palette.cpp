/*
 * Repaints the match scene when the player's settings change. While the component is enabled, a
 * connection to PlayerSettings::changed runs Recolour, which looks up its targets by name each
 * time and skips those it cannot find. It works in both directions for the wall bands and the
 * minimap, and adds a player outline if one is needed.
 */
#include "menu/settings_match_palette.hpp"

#include <string>

#include "effects/boost_glow.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/tiled_renderer.hpp"
#include "engine/ui/image.hpp"
#include "menu/settings_palette.hpp"
#include "menu/settings_player.hpp"
#include "menu/settings_player_outline.hpp"

namespace Zendrik {
namespace {

// Accepts null, so the result of a Find can be passed straight in.
void Tint(engine::GameObject* o, engine::Color color) {
    if (auto* image = o ? o->GetComponent<engine::ui::Image>() : nullptr) image->color = color;
}

}  // namespace

void MatchPaletteFollower::OnEnable() {
    changedConnection_ = engine::EventConnection<>(PlayerSettings::changed, [this] { Recolour(); });
}

// The callback captures this component, so the connection must not outlast it.
void MatchPaletteFollower::OnDisable() { changedConnection_.Reset(); }

void MatchPaletteFollower::Recolour() {
    engine::Runtime& rt = gameObject().runtime();
    const bool safe = PlayerSettings::ColourSafe();
    // The match scene's own names: its four walls carry their band in a child.
    for (const char* wall : {"Border-Left", "Border-Right", "Border-Bottom", "Border-Top"}) {
        engine::GameObject* band = rt.Find(std::string(wall) + "-Glow");
        auto* r = band ? band->GetComponent<engine::TiledRenderer>() : nullptr;
        if (!r) continue;
        // Changes a copy and sets it back, which keeps the material's other values.
        engine::Material m = r->material();
        m.texture = safe ? borderSafeSprite : borderSprite;
        r->SetMaterial(m);
    }
    if (engine::GameObject* map = rt.Find("Minimap"))
        if (engine::GameObject* field = map->transform().Find("Field")) {
            for (int i = 0; i < 4; ++i) Tint(field->transform().Find("Edge-" + std::to_string(i)), palette::MapEdge());
            Tint(field->transform().Find("Player"), palette::MapPlayer());
        }
    // The rim draws itself only while the setting is on; a match begun without it gets one now.
    if (safe && !rt.FindObjectOfType<PlayerOutlineController>())
        if (BoostGlowController* glow = rt.FindObjectOfType<BoostGlowController>()) {
            // Reached only when no outline exists, so repeated changes do not pile up several.
            auto& outline = glow->gameObject().AddComponent<PlayerOutlineController>();
            outline.discSprite = outlineDisc;
            outline.sortingOrder = outlineSortingOrder;
        }
}

}  // namespace Zendrik
