#pragma once
// Arranges the booster shop's cards in whichever grid shows them largest in the space they have:
// a row of four on a wide screen, two by two on a tall one. Runs every frame, so a window turned
// or resized rearranges at once.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace content {

class BoosterCardLayout : public engine::Component {
public:
    /// The cards in reading order; each is centre-anchored in this object's rectangle.
    std::vector<engine::ObjectHandle> cards;
    /// A card's own size at scale 1, and the space between two cards at scale 1.
    engine::Vec2 cardSize{340, 500};
    float gap = 36;
    /// Cards never grow past this, however much room there is.
    float maxScale = 1.4f;

    // Arranged before the first frame too, so the very first press already finds its card.
    void Awake() override { Arrange(); }
    void LateUpdate() override { Arrange(); }
    void Arrange();

    struct Grid {
        int columns = 1;
        int rows = 1;
        float scale = 1;
    };
    /// The grid for `count` cards that gives the largest scale inside `area` (ties keep fewer rows).
    static Grid BestGrid(int count, engine::Vec2 area, engine::Vec2 cardSize, float gap, float maxScale);
};

}  // namespace content
