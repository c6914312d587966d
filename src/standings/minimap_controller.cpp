/*
 * Moves the minimap's dots by turning field positions into fractions of the map's rectangle.
 * LateUpdate handles the player and the leader through Show, then the markers through a pool of
 * dots. MapPoint and PlaceAt are shared by both paths.
 */
#include "standings/minimap_controller.hpp"

#include <string>

#include "engine/core/runtime.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "match/game_controller.hpp"
#include "standings/ingame_leaderboard_manager.hpp"
#include "standings/minimap_marker.hpp"

namespace Zendrik {

using engine::GameObject;

engine::Vec2 MinimapController::MapPoint(engine::Vec3 p) {
    // On a field from -100 to 100, an x of 50 gives 0.75.
    return {engine::math::InverseLerp(GameController::minimumFieldX, GameController::maximumFieldX, p.x),
            engine::math::InverseLerp(GameController::minimumFieldY, GameController::maximumFieldY, p.y)};
}

namespace {
void PlaceAt(GameObject& dot, engine::Vec2 mapPoint) {
    if (auto* r = dot.GetComponent<engine::ui::UiRect>()) {
        // With both anchors on one point and no offset, the dot stays at that fraction of the map
        // whatever the map's size.
        r->SetAnchors(mapPoint, mapPoint);
        r->anchoredPosition = {};
    }
}
}  // namespace

void MinimapController::Show(engine::ObjectHandle dotHandle, const GameObject* what) const {
    GameObject* dot = dotHandle.Get();
    if (!dot) return;
    // SetActive is called only when the state really changes, not on every frame.
    if (dot->activeSelf() != (what != nullptr)) dot->SetActive(what != nullptr);
    if (what) PlaceAt(*dot, MapPoint(what->transform().position()));
}

void MinimapController::LateUpdate() {
    Show(playerDot, GameController::GetMainPlayer());
    const IngameLeaderboardManager* board = IngameLeaderboardManager::instance;
    Show(leaderDot, board ? board->GetTopPlayer() : nullptr);
    ShowMarkers();
}

void MinimapController::ShowMarkers() {
    // The pointers are collected anew on each call and must not be used beyond this frame.
    MinimapMarker::Active(markers_);
    GameObject* parent = markersParent.Get();
    if (!parent) return;
    engine::Runtime& rt = engine::Runtime::Current();
    // The pool grows to the largest number of markers seen and does not shrink. After five markers
    // drop to three, dots 3 and 4 are switched off and wait for reuse.
    while (markerDots_.size() < markers_.size()) {
        GameObject& dot = rt.CreateObject("Marker-" + std::to_string(markerDots_.size()), parent->handle());
        auto& r = dot.AddComponent<engine::ui::UiRect>();
        // A centred pivot puts the icon's middle on the marker's position.
        r.pivot = {0.5f, 0.5f};
        // The icon must not catch pointer input meant for what lies beneath it.
        dot.AddComponent<engine::ui::Image>().raycastTarget = false;
        markerDots_.push_back(dot.handle());
    }
    for (std::size_t i = 0; i < markerDots_.size(); ++i) {
        GameObject* dot = markerDots_[i].Get();
        if (!dot) continue;
        const bool used = i < markers_.size();
        if (dot->activeSelf() != used) dot->SetActive(used);
        if (!used) continue;
        const MinimapMarker& m = *markers_[i];
        // Position, size and picture are set again each frame, because a dot belongs to an index
        // and may serve another marker next time.
        PlaceAt(*dot, MapPoint(m.transform().position()));
        if (auto* r = dot->GetComponent<engine::ui::UiRect>()) r->sizeDelta = {m.size, m.size};
        if (auto* image = dot->GetComponent<engine::ui::Image>()) {
            image->sprite = m.icon;
            image->color = m.color;
        }
    }
}

}  // namespace Zendrik
