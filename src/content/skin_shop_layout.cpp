#include "content/skin_shop_layout.hpp"

#include <algorithm>

#include "engine/core/application.hpp"

namespace content {

using engine::Vec2;
using engine::ui::Rect;
using M = SkinShopMetrics;

namespace {

constexpr float kCellW = M::kCard.x + M::kCardGap;
constexpr float kCellH = M::kCard.y + M::kCardGap;
constexpr float kWideStageMax = 300;
// Wide enough for the preview snake to read well beside the grid.
constexpr float kWideColumnMin = 620;
// Cards may grow a little past their design size on a roomy screen (a tall phone).
constexpr float kMaxCardScale = 1.25f;
constexpr float kClearlyLarger = 1.1f;

struct GridFit {
    std::size_t columns = 1;
    std::size_t rows = 1;
    float scale = 0;
    Vec2 Size() const {
        return Vec2{static_cast<float>(columns) * kCellW - M::kCardGap, static_cast<float>(rows) * kCellH - M::kCardGap} * scale;
    }
};

/// The column count whose cards can be drawn largest in `area`. Fewer columns win only when they
/// make the cards clearly larger: a full row reads better than a little more size.
GridFit FitGrid(Vec2 area, std::size_t count) {
    GridFit best;
    for (std::size_t columns = count; columns >= 1; --columns) {
        GridFit fit{columns, (count + columns - 1) / columns, 1};
        const Vec2 size = fit.Size();
        fit.scale = std::min({kMaxCardScale, area.x / size.x, area.y / size.y});
        if (fit.scale > best.scale * kClearlyLarger) best = fit;
    }
    return best;
}

/// Cards row by row from the top of `area`, the grid centred in it and a short last row centred
/// under the others.
std::vector<Vec2> PlaceCards(const Rect& area, const GridFit& fit, std::size_t count) {
    std::vector<Vec2> centres;
    const Vec2 size = fit.Size();
    const float top = area.center().y + size.y * 0.5f;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t row = i / fit.columns, column = i % fit.columns;
        const std::size_t inRow = std::min(fit.columns, count - row * fit.columns);
        const float rowWidth = (static_cast<float>(inRow) * kCellW - M::kCardGap) * fit.scale;
        const float x = area.center().x - rowWidth * 0.5f + (static_cast<float>(column) * kCellW + M::kCard.x * 0.5f) * fit.scale;
        const float y = top - (static_cast<float>(row) * kCellH + M::kCard.y * 0.5f) * fit.scale;
        centres.push_back({x, y});
    }
    return centres;
}

Rect Box(float left, float bottom, float width, float height) { return Rect::FromMinSize({left, bottom}, {width, height}); }

Rect ContentArea(Vec2 canvas) { return {{M::kMargin, M::kMargin}, {canvas.x - M::kMargin, canvas.y - M::kTopBand}}; }

/// Grid on the left; on the right a column with the stage on top and the pit choices at the bottom.
SkinShopPlan PlanWide(Vec2 canvas, std::size_t count, GridFit& fit) {
    SkinShopPlan plan;
    const Rect content = ContentArea(canvas);
    const float gridRight = content.max.x - kWideColumnMin - M::kGap;
    fit = FitGrid({gridRight - content.min.x, content.height()}, count);
    // Width the grid does not need goes to the column, and so to the stage.
    const float gridWidth = std::min(fit.Size().x, gridRight - content.min.x);
    const Rect grid{content.min, {content.min.x + gridWidth, content.max.y}};
    const float columnLeft = grid.max.x + M::kGap;
    const float columnWidth = content.max.x - columnLeft;
    const float sectionLeft = columnLeft + (columnWidth - M::kSection.x) * 0.5f;

    // The column spans the grid's height (or what it needs itself), centred like the grid.
    const float choicesHeight = 2 * M::kSection.y + 2 * M::kGap;
    const float span = std::min(std::max(fit.Size().y, choicesHeight + M::kStageMin), content.height());
    const float columnTop = content.center().y + span * 0.5f;
    const float stageHeight = std::clamp(span - choicesHeight, M::kStageMin, kWideStageMax);
    plan.stage = Box(columnLeft, columnTop - stageHeight, columnWidth, stageHeight);
    plan.pitSection = Box(sectionLeft, columnTop - span, M::kSection.x, M::kSection.y);
    const float between = (plan.stage.min.y + plan.pitSection.max.y) * 0.5f;
    plan.foodSection = Box(sectionLeft, between - M::kSection.y * 0.5f, M::kSection.x, M::kSection.y);
    plan.cardCentres = PlaceCards(grid, fit, count);
    plan.cardScale = fit.scale;
    return plan;
}

/// Stage across the top, grid in the middle, the food and pit choices at the bottom (side by side
/// when they fit, else one over the other).
SkinShopPlan PlanTall(Vec2 canvas, std::size_t count, GridFit& fit) {
    SkinShopPlan plan;
    const Rect content = ContentArea(canvas);
    const bool sideBySide = content.width() >= 2 * M::kSection.x + M::kGap;
    const float choicesHeight = sideBySide ? M::kSection.y : 2 * M::kSection.y + M::kGap;
    const float baseStage = M::kStageMin + 40;
    const float gridRoom = content.height() - choicesHeight - baseStage - 2 * M::kGap;
    fit = FitGrid({content.width(), gridRoom}, count);
    // Height the grid leaves over goes half to the stage (up to its largest), half around the grid.
    const float spare = std::max(gridRoom - fit.Size().y, 0.0f);
    const float stageHeight = std::min(M::kStageMax, baseStage + spare * 0.5f);
    plan.stage = Box(content.min.x, content.max.y - stageHeight, content.width(), stageHeight);

    const float centreX = content.center().x;
    if (sideBySide) {
        plan.foodSection = Box(centreX - M::kGap * 0.5f - M::kSection.x, content.min.y, M::kSection.x, M::kSection.y);
        plan.pitSection = Box(centreX + M::kGap * 0.5f, content.min.y, M::kSection.x, M::kSection.y);
    } else {
        plan.pitSection = Box(centreX - M::kSection.x * 0.5f, content.min.y, M::kSection.x, M::kSection.y);
        plan.foodSection = Box(centreX - M::kSection.x * 0.5f, plan.pitSection.max.y + M::kGap, M::kSection.x, M::kSection.y);
    }
    const Rect grid{{content.min.x, plan.foodSection.max.y + M::kGap}, {content.max.x, plan.stage.min.y - M::kGap}};
    plan.cardCentres = PlaceCards(grid, fit, count);
    plan.cardScale = fit.scale;
    return plan;
}

}  // namespace

SkinShopPlan PlanSkinShop(Vec2 canvasSize, std::size_t itemCount) {
    const std::size_t count = std::max<std::size_t>(itemCount, 1);
    GridFit wideFit, tallFit;
    SkinShopPlan wide = PlanWide(canvasSize, count, wideFit);
    SkinShopPlan tall = PlanTall(canvasSize, count, tallFit);
    const bool preferWide = wideFit.scale > tallFit.scale + 1e-3f ||
                            (wideFit.scale > tallFit.scale - 1e-3f && canvasSize.x > canvasSize.y);
    SkinShopPlan plan = preferWide ? std::move(wide) : std::move(tall);
    plan.cardCentres.resize(itemCount);
    return plan;
}

namespace {

void Place(const engine::Ref<engine::ui::UiRect>& ref, const Rect& where) {
    engine::ui::UiRect* r = ref.Get();
    if (!r) return;
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0.5f, 0.5f};
    r->anchoredPosition = where.center();
    r->sizeDelta = where.size();
}

}  // namespace

void SkinShopLayout::LateUpdate() {
    engine::ui::Canvas* c = canvas.Get();
    if (!c) return;
    const SkinShopPlan plan = PlanSkinShop(c->Size(), cards.size());
    Place(stage, plan.stage);
    Place(foodSection, plan.foodSection);
    Place(pitSection, plan.pitSection);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        engine::ui::UiRect* card = cards[i].Get();
        if (!card) continue;
        card->anchorMin = card->anchorMax = {0, 0};
        card->pivot = {0.5f, 0.5f};
        card->anchoredPosition = plan.cardCentres[i];
        card->sizeDelta = M::kCard;
        card->scale = {plan.cardScale, plan.cardScale};
    }
    FitCamera(plan.stage);
}

void SkinShopLayout::FitCamera(const Rect& stageRect) {
    engine::Camera* cam = camera.Get();
    engine::ui::Canvas* c = canvas.Get();
    const Vec2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    if (!cam || !c || screen.x <= 0 || screen.y <= 0 || previewBox.width() <= 0 || previewBox.height() <= 0) return;
    const Vec2 low = c->CanvasToScreen(stageRect.min + Vec2{stagePadding, stagePadding});
    const Vec2 high = c->CanvasToScreen(stageRect.max - Vec2{stagePadding, stagePadding});
    const Vec2 room = high - low;
    if (room.x <= 0 || room.y <= 0) return;
    // Pixels per world unit that keep the whole box inside the stage.
    const float ppu = std::min(room.x / previewBox.width(), room.y / previewBox.height());
    cam->orthographicSize = screen.y / (2 * ppu);
    const Vec2 offset = (screen * 0.5f - (low + high) * 0.5f) / ppu;
    const Vec2 centre = previewBox.center() + offset;
    const engine::Vec3 at = cam->transform().position();
    cam->transform().SetPosition({centre.x, centre.y, at.z});
    if (engine::SpriteRenderer* back = backdrop.Get()) back->size = cam->HalfExtents() * 2.0f;
}

}  // namespace content
