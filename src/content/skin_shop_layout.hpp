#pragma once
// The skin shop's arrangement for the canvas's shape. Wide canvases put the grid of skins on the
// left and a column with the preview stage over the food and pit choices on the right; tall ones
// stack the stage, the grid and the choices. Either way the grid takes as many columns as keep
// its cards largest, and shrinks them only when nothing else fits.
#include <cstddef>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/ui_rect.hpp"

namespace content {

/// Design sizes of the shop's blocks, in canvas units.
struct SkinShopMetrics {
    static constexpr float kMargin = 24;
    static constexpr float kTopBand = 132;  // the back button, the title and the balance
    static constexpr float kGap = 20;
    static constexpr engine::Vec2 kCard{240, 236};
    static constexpr float kCardGap = 14;
    static constexpr engine::Vec2 kSection{490, 196};  // one row of food or pit choices under its caption
    static constexpr float kStageMin = 200;
    static constexpr float kStageMax = 400;
};

/// Where everything goes, in canvas units (origin bottom-left).
struct SkinShopPlan {
    engine::ui::Rect stage;
    engine::ui::Rect foodSection;
    engine::ui::Rect pitSection;
    /// Centre of each card, in item order, and the scale every card is drawn at.
    std::vector<engine::Vec2> cardCentres;
    float cardScale = 1;
};

/// The arrangement for a canvas of `canvasSize` showing `itemCount` skins.
SkinShopPlan PlanSkinShop(engine::Vec2 canvasSize, std::size_t itemCount);

/// Applies PlanSkinShop to the scene every frame (the window may change shape at any time) and
/// points the preview camera so that the preview snake's box fills the stage.
class SkinShopLayout : public engine::Component {
public:
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::UiRect> stage;
    engine::Ref<engine::ui::UiRect> foodSection;
    engine::Ref<engine::ui::UiRect> pitSection;
    std::vector<engine::Ref<engine::ui::UiRect>> cards;  // in item order
    engine::Ref<engine::Camera> camera;
    /// Drawn behind the preview snake over the camera's whole view.
    engine::Ref<engine::SpriteRenderer> backdrop;
    /// The world area the preview snake moves in, kept whole inside the stage.
    engine::ui::Rect previewBox{{-6.4f, -1.7f}, {6.4f, 1.7f}};
    /// Canvas units kept clear between the stage's frame and the snake.
    float stagePadding = 28;

    void LateUpdate() override;

private:
    void FitCamera(const engine::ui::Rect& stageRect);
};

}  // namespace content
