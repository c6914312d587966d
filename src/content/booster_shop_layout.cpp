/*
 * Fits the shop's cards to the rectangle of the object that holds them: BestGrid compares column
 * counts, and Arrange writes the winning scale and positions into the cards, working everything
 * out afresh on each call.
 */
#include "content/booster_shop_layout.hpp"

#include <algorithm>

#include "engine/ui/ui_rect.hpp"

namespace content {

// Four 340 by 500 cards with a gap of 36 in an area of 1860 by 890: one row is 1468 wide and
// allows a scale of 1.27, two by two is 1036 high and allows 0.86, so the single row wins.
BoosterCardLayout::Grid BoosterCardLayout::BestGrid(int count, engine::Vec2 area, engine::Vec2 card, float gap,
                                                    float maxScale) {
    Grid best{std::max(count, 1), 1, 0};
    for (int columns = std::max(count, 1); columns >= 1; --columns) {
        const int rows = (count + columns - 1) / columns;
        if (columns > 1 && (count + columns - 2) / (columns - 1) == rows) continue;  // same rows, emptier row
        const float width = static_cast<float>(columns) * card.x + static_cast<float>(columns - 1) * gap;
        const float height = static_cast<float>(rows) * card.y + static_cast<float>(rows - 1) * gap;
        const float scale = std::min({maxScale, area.x / width, area.y / height});
        if (scale > best.scale) best = {columns, rows, scale};
    }
    best.scale = std::max(best.scale, 0.0f);
    return best;
}

void BoosterCardLayout::Arrange() {
    auto* own = gameObject().GetComponent<engine::ui::UiRect>();
    if (!own) return;
    const engine::Vec2 area = own->LocalRect().size();
    const int count = static_cast<int>(cards.size());
    const Grid grid = BestGrid(count, area, cardSize, gap, maxScale);
    const engine::Vec2 pitch{(cardSize.x + gap) * grid.scale, (cardSize.y + gap) * grid.scale};
    for (int i = 0; i < count; ++i) {
        engine::GameObject* card = cards[static_cast<std::size_t>(i)].Get();
        auto* r = card ? card->GetComponent<engine::ui::UiRect>() : nullptr;
        // A missing card still keeps its slot, so the others do not shift.
        if (!r) continue;
        const int row = i / grid.columns;
        // A last row that is not full is centred under the others.
        const int inRow = std::min(grid.columns, count - row * grid.columns);
        const int column = i % grid.columns;
        r->anchorMin = r->anchorMax = {0.5f, 0.5f};
        // Two cards in a last row of three columns sit at -0.5 and +0.5 pitch.
        r->anchoredPosition = {(static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * pitch.x,
                               (static_cast<float>(grid.rows - 1) * 0.5f - static_cast<float>(row)) * pitch.y};
        r->scale = {grid.scale, grid.scale};
    }
}

}  // namespace content
