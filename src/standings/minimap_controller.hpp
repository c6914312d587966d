#pragma once
// The heads-up minimap: the field's outline with the player, the leader and every active marker
// placed by their field position.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace Zendrik {

class MinimapMarker;

class MinimapController : public engine::Component {
public:
    /// Widgets whose anchors this moves; each is anchored at one point of the map's rectangle.
    engine::ObjectHandle playerDot;
    engine::ObjectHandle leaderDot;
    /// Holder of the markers' icons, made as needed and reused.
    engine::ObjectHandle markersParent;

    void LateUpdate() override;

    /// Where a field position lies on the map, 0 to 1 on both axes (clamped to the field).
    static engine::Vec2 MapPoint(engine::Vec3 fieldPosition);

private:
    void Show(engine::ObjectHandle dot, const engine::GameObject* what) const;
    void ShowMarkers();
    std::vector<engine::ObjectHandle> markerDots_;
    std::vector<const MinimapMarker*> markers_;  // this frame's, kept to reuse its storage
};

}  // namespace Zendrik
