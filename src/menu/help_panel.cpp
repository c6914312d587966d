/*
 * Steps the help strip one page per button press. NextSlide and PreviousSlide stop at the two ends
 * and hand a direction to MoveSlides, which updates the page number at once and starts a coroutine
 * to move the strip. canSlide is the lock between them: it is cleared before the coroutine starts
 * and set again when it ends, so presses made during a slide are ignored.
 */
#include "menu/help_panel.hpp"

#include <string>

#include "audio/sfx_player.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui_rect.hpp"
#include "profile/profile_store.hpp"

namespace Zendrik {
namespace {

constexpr int kClickSfx = 10;

void PlayClick() {
    if (SfxPlayer::instance) SfxPlayer::instance->PlaySfx(kClickSfx, 1);
}

void SetVisible(engine::ObjectHandle object, bool visible) {
    if (engine::GameObject* o = object.Get()) o->SetActive(visible);
}

std::string PositionText(engine::Vec2 p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", 0)";
}

}  // namespace

void HelpPanel::Awake() {
    currentSlideNumber = 1;
    canSlide = true;
}

void HelpPanel::OnEnable() { SetVisible(closeButton, ProfileStore::ReadInt("TutorialIsShown", 0) == 1); }

void HelpPanel::NextSlide() {
    PlayClick();
    if (currentSlideNumber != totalSlides) MoveSlides(-1);
}

void HelpPanel::PreviousSlide() {
    PlayClick();
    if (currentSlideNumber != 1) MoveSlides(+1);
}

// The end checks are in the callers, not here. With dir −1 on page 1 of 4, the number becomes 2,
// the label reads "2/4" and the strip's target is 2000 units further left.
void HelpPanel::MoveSlides(std::int32_t dir) {
    if (!canSlide) return;
    canSlide = false;
    currentSlideNumber -= dir;
    if (currentSlideNumber == totalSlides) SetVisible(closeButton, true);
    if (engine::ui::TextLabel* counter = pageNumberUI.Get())
        counter->text = std::to_string(currentSlideNumber) + "/" + std::to_string(totalSlides);
    StartCoroutine(MoveSlidesCo(dir));
}

engine::Coroutine HelpPanel::MoveSlidesCo(std::int32_t dir) {
    engine::GameObject* holder = masterSlideHolder.Get();
    engine::ui::UiRect* rect = holder ? holder->GetComponent<engine::ui::UiRect>() : nullptr;
    if (!rect) {
        // Without a strip to move, the lock must still be released, or no later press would turn a
        // page.
        canSlide = true;
        co_return;
    }
    const engine::Vec2 start = rect->anchoredPosition;
    const engine::Vec2 target{start.x + static_cast<float>(dir) * kPageWidth, start.y};
    engine::Log("dir: " + std::to_string(dir));
    engine::Log("currentPos: " + PositionText(start));
    engine::Log("targetPos: " + PositionText(target));
    float t = 0;
    do {
        // Four times the frame time makes the slide last about a quarter of a second.
        t += 4 * engine::Time::deltaTime();
        // Looked up afresh each frame, since the strip may have gone during the wait.
        if (engine::ui::UiRect* r = masterSlideHolder.Get() ? masterSlideHolder.Get()->GetComponent<engine::ui::UiRect>() : nullptr)
            r->anchoredPosition = {engine::math::SmoothStep(start.x, target.x, t), 0};
        co_await engine::NextFrame();
    } while (t < 1);
    canSlide = true;
}

}  // namespace Zendrik
