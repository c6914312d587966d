/*
 * Puts a full-screen canvas with the title over the match and gives it a fade-out clip. A separate
 * controller object receives the overlay's handle; the builder itself starts no clip.
 */
#include "content/loading_overlay_content.hpp"

#include "content/screen_kit.hpp"
#include "engine/core/runtime.hpp"
#include "menu/intro_loading_controller.hpp"

namespace content {

using engine::ui::TextAlignment;

namespace {
constexpr int kOverlayOrder = 40;  // over the heads-up display and the game-over panel
}

void BuildLoadingOverlay(engine::Runtime& rt) {
    engine::GameObject& overlay = kit::MakeScreenCanvas("LoadingPanel", kOverlayOrder);
    kit::MakeBackdrop(overlay).raycastTarget = true;  // nothing of the match reacts while covered
    kit::MakeTitle(overlay, "Title", ui::Place::At({0.5f, 0.5f}, {0, 60}, {900, 140}, {0.5f, 0.5f}), "SNAKE ARENA", 110);
    auto& ready = ui::MakeLabel(overlay, "GetReady", ui::Place::At({0.5f, 0.5f}, {0, -50}, {900, 60}, {0.5f, 0.5f}),
                                "Get ready…", 40, TextAlignment::MiddleCenter, true);
    ready.color = kit::kCaption;
    // Gives the canvas one opacity for the whole overlay, which the clip below fades.
    overlay.AddComponent<engine::ui::CanvasGroup>();
    auto& animator = overlay.AddComponent<engine::ui::Animator>();
    // Over half a second the overlay grows to 1.15 times its size while its opacity goes from 1 to
    // 0.
    animator.AddClip({"HideLoadingPanel", 0.5f, false, {{0, {}, {1, 1}, 1}, {0.5f, {}, {1.15f, 1.15f}, 0}}});

    engine::GameObject& controllerObject = rt.CreateObject("IntroLoadingController");
    controllerObject.AddComponent<Zendrik::IntroLoadingController>().loadingPanel = overlay.handle();
}

}  // namespace content
