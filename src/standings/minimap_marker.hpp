#pragma once
// Puts its object on the minimap while it is active: the pickups' icons, for example.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/sprite.hpp"

namespace Zendrik {

class MinimapMarker : public engine::Component {
public:
    engine::Sprite icon;
    engine::Color color = engine::Color::White();
    /// Width and height of the icon on the minimap, in canvas units.
    float size = 14;

    void OnEnable() override;
    void OnDisable() override;
    ~MinimapMarker() override;

    /// The markers of the running game that are active now, in the order they became active.
    static void Active(std::vector<const MinimapMarker*>& out);

private:
    static std::vector<MinimapMarker*>& Registry();
};

}  // namespace Zendrik
