/*
 * Works through the notice list one at a time: each Update either counts down the current notice
 * or, once its time is up, puts up the next.
 */
#include "menu/notice_banner.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/notice.hpp"
#include "engine/core/time.hpp"

namespace Zendrik {

void NoticeBanner::Awake() {
    if (engine::GameObject* panel = strip.Get()) panel->SetActive(false);
}

void NoticeBanner::Update() {
    engine::GameObject* panel = strip.Get();
    if (!panel || !message) return;
    if (leftSeconds_ > 0) {
        leftSeconds_ -= engine::Time::unscaledDeltaTime();
        if (leftSeconds_ > 0) return;
        panel->SetActive(false);
    }
    // shown_ is a position in this list, so notices must be added only at its end.
    const auto& notices = engine::notice::All();
    if (shown_ >= notices.size()) return;
    message->text = notices[shown_++];
    leftSeconds_ = showSeconds;
    panel->SetActive(true);
}

}  // namespace Zendrik
