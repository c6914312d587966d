#pragma once
// The match's loading overlay: covers the field for a moment after the scene loads, fades away,
// and then lets the match controller show the joystick.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/animator.hpp"

namespace Zendrik {

class IntroLoadingController : public engine::Component {
public:
    /// The overlay (scene data).
    engine::ObjectHandle loadingPanel;
    /// The overlay's animation controller, taken when created.
    engine::Ref<engine::ui::Animator> lpAnimator;

    void Awake() override;
    void Start() override;

    engine::Coroutine HideLoadingPanel();
};

}  // namespace Zendrik
