#pragma once
// A tinted sprite (or a plain rectangle), optionally drawn partly filled as a progress or
// cooldown indicator.
#include "engine/render/sprite.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect.hpp"

namespace engine::ui {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

/// Simple stretches the whole picture; Sliced keeps the sprite's 9-slice border unscaled.
enum class ImageType { Simple, Sliced };

/// Where the fill starts, per method (stored in Image::fillOrigin).
namespace fill_origin {
inline constexpr int Left = 0, Right = 1;               // Horizontal
inline constexpr int Bottom = 0, Top = 1;               // Vertical
inline constexpr int RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3;  // Radial360
}  // namespace fill_origin

/// A radial fill as an arc: from `startDegrees` (counter-clockwise from +x) sweeping
/// `sweepDegrees`, negative when the fill runs clockwise.
struct RadialArc {
    float startDegrees = 0;
    float sweepDegrees = 0;
};

class Image : public Graphic {
public:
    /// The picture; no sprite draws the rectangle in the tint colour alone.
    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Keeps the sprite's proportions inside the rectangle (centred, letterboxed).
    bool preserveAspect = false;
    /// Keeps the sprite's proportions and fills the whole rectangle, cropping what overflows
    /// (backdrops on screens of any shape). Simple images only.
    bool coverArea = false;

    float fillAmount() const { return fillAmount_; }
    /// Clamped to [0, 1]; a value that is not a number counts as empty.
    void SetFillAmount(float amount);

    /// The filled part of `full` for the Horizontal and Vertical methods (all of it otherwise).
    Rect FilledRect(const Rect& full) const;
    /// The filled arc for Radial360.
    RadialArc RadialFill() const;
    /// The largest rectangle of `aspect` (width / height) centred inside `area`.
    static Rect AspectFitted(const Rect& area, float aspect);
    /// The smallest rectangle of `aspect` centred on `area` that covers all of it.
    static Rect AspectCovering(const Rect& area, float aspect);

private:
    float fillAmount_ = 1;
};

}  // namespace engine::ui
