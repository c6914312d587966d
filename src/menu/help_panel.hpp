#pragma once
// The help slides: four pages side by side on one strip that slides a page at a time. A first
// viewing offers the close button only once the last page has been reached.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/text_label.hpp"

namespace Zendrik {

class HelpPanel : public engine::Component {
public:
    /// Anchored-position units between two pages of the strip.
    static constexpr float kPageWidth = 2000;

    engine::ObjectHandle masterSlideHolder;
    engine::Ref<engine::ui::TextLabel> pageNumberUI;
    engine::ObjectHandle closeButton;
    std::int32_t totalSlides = 4;
    std::int32_t currentSlideNumber = 1;
    bool canSlide = true;

    void Awake() override;
    void OnEnable() override;

    void NextSlide();
    void PreviousSlide();
    /// One page: −1 forward (the strip moves left), +1 back.
    void MoveSlides(std::int32_t dir);
    engine::Coroutine MoveSlidesCo(std::int32_t dir);
};

}  // namespace Zendrik
