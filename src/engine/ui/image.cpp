/*
 * Turns the stored fill amount, kept in [0, 1], into a trimmed rectangle or an arc, and fits
 * proportions inside or over an area.
 */
#include "engine/ui/image.hpp"

#include <cmath>

namespace engine::ui {

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : math::Clamp01(amount); }

Rect Image::FilledRect(const Rect& full) const {
    Rect r = full;
    if (fillMethod == FillMethod::Horizontal) {
        const float w = full.width() * fillAmount_;
        // The origin's edge stays put: x from 100 to 300 at 0.25 becomes 250 to 300 from the
        // right.
        if (fillOrigin == fill_origin::Right) r.min.x = full.max.x - w;
        else r.max.x = full.min.x + w;
    } else if (fillMethod == FillMethod::Vertical) {
        const float h = full.height() * fillAmount_;
        if (fillOrigin == fill_origin::Top) r.min.y = full.max.y - h;
        else r.max.y = full.min.y + h;
    }
    return r;
}

RadialArc Image::RadialFill() const {
    static constexpr float kOriginAngle[] = {270, 0, 90, 180};  // bottom, right, top, left
    const int origin = fillOrigin >= 0 && fillOrigin < 4 ? fillOrigin : 0;
    const float sweep = 360.0f * fillAmount_;
    // Top origin, a quarter filled clockwise: start 90, sweep -90, ending at the right.
    return {kOriginAngle[origin], fillClockwise ? -sweep : sweep};
}

Rect Image::AspectFitted(const Rect& area, float aspect) {
    // Negated so that a NaN aspect also returns the area unchanged.
    if (!(aspect > 0) || area.width() <= 0 || area.height() <= 0) return area;
    Vec2 size = area.size();
    if (size.x / size.y > aspect) size.x = size.y * aspect;
    else size.y = size.x / aspect;
    const Vec2 c = area.center();
    return {c - size * 0.5f, c + size * 0.5f};
}

Rect Image::AspectCovering(const Rect& area, float aspect) {
    if (!(aspect > 0) || area.width() <= 0 || area.height() <= 0) return area;
    Vec2 size = area.size();
    // A 200 by 100 area at aspect 1 gives 200 by 200 here, 100 by 100 in AspectFitted.
    if (size.x / size.y > aspect) size.y = size.x / aspect;
    else size.x = size.y * aspect;
    const Vec2 c = area.center();
    return {c - size * 0.5f, c + size * 0.5f};
}

}  // namespace engine::ui
