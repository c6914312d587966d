#include "standings/minimap_marker.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"

namespace Zendrik {

// A registry rather than a scene search: the minimap reads it every frame and the scene holds
// thousands of objects.
std::vector<MinimapMarker*>& MinimapMarker::Registry() {
    static std::vector<MinimapMarker*> markers;
    return markers;
}

void MinimapMarker::OnEnable() {
    std::erase(Registry(), this);
    Registry().push_back(this);
}

void MinimapMarker::OnDisable() { std::erase(Registry(), this); }

MinimapMarker::~MinimapMarker() { std::erase(Registry(), this); }

void MinimapMarker::Active(std::vector<const MinimapMarker*>& out) {
    out.clear();
    const engine::Runtime* rt = engine::Runtime::CurrentOrNull();
    for (const MinimapMarker* m : Registry())
        if (&m->gameObject().runtime() == rt && m->isActiveAndEnabled()) out.push_back(m);
}

}  // namespace Zendrik
