/*
 * Keeps a short list of recent kill lines and writes it to the labels. Each LateUpdate ages the
 * lines, drops the expired ones, then walks the deaths in MatchRecord that it has not seen yet,
 * with deathsSeen_ as its place in that list. LineFor words a death or rejects it, and an accepted
 * line goes in at the front. Show then rewrites the labels from the list.
 */
#include "match/kill_feed.hpp"

#include <algorithm>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"

namespace Zendrik {

namespace {
constexpr engine::Color kOwnKill{1, 0.84f, 0.25f, 1};
constexpr engine::Color kOtherKill{1, 1, 1, 1};
}  // namespace

std::optional<KillFeed::Line> KillFeed::LineFor(const MatchRecord::Death& death, bool inView) {
    using Kind = DeathCause::Kind;
    const DeathCause& c = death.cause;
    if (death.victimIsPlayer || (c.kind != Kind::RivalBody && c.kind != Kind::RivalHead)) return std::nullopt;
    if (c.rivalIsPlayer) {
        // The player's doing, wherever the victim was: its head ended on the player's snake.
        if (c.kind == Kind::RivalBody) return Line{"You ate " + death.victimName, true};
        // A head-on hit is not marked as the player's kill, in line with MatchRecord::File, which
        // counts only RivalBody.
        return Line{death.victimName + " hit you head-on", false};
    }
    if (!inView) return std::nullopt;
    if (c.kind == Kind::RivalBody) return Line{c.rivalName + " ate " + death.victimName, false};
    return Line{death.victimName + " hit " + c.rivalName + " head-on", false};
}

bool KillFeed::InView(const MatchRecord::Death& death) {
    const engine::GameObject* victim = death.victim.Get();  // still there until the frame ends
    const engine::Camera* camera = engine::Camera::main();
    if (!victim || !camera) return false;
    const engine::Vec3 p = camera->WorldToScreenPoint(victim->transform().position());
    // The screen's edges count as in view.
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(engine::Screen::width()) &&
           p.y <= static_cast<float>(engine::Screen::height());
}

void KillFeed::Start() { Show(); }

void KillFeed::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    // Lines are stored newest first, so the oldest is last and expired ones can be cut off the
    // end.
    for (std::size_t i = 0; i < count_; ++i) shown_[i].age += dt;
    while (count_ > 0 && shown_[count_ - 1].age >= kShowSeconds) --count_;

    const auto& deaths = MatchRecord::deaths();
    if (deaths.size() < deathsSeen_) deathsSeen_ = 0;  // a new match began
    for (; deathsSeen_ < deaths.size(); ++deathsSeen_) {
        const MatchRecord::Death& death = deaths[deathsSeen_];
        const bool needsView = !death.cause.rivalIsPlayer;
        if (auto line = LineFor(death, needsView ? InView(death) : true)) {
            // Shifts the lines down one slot, from the back because the ranges overlap. With three
            // shown, slots 0 and 1 move to 1 and 2 and the oldest is lost; with none, nothing
            // moves.
            std::move_backward(shown_.begin(), shown_.begin() + static_cast<std::ptrdiff_t>(std::min(count_, kLines - 1)),
                               shown_.begin() + static_cast<std::ptrdiff_t>(std::min(count_ + 1, kLines)));
            shown_[0] = {std::move(*line), 0};
            count_ = std::min(count_ + 1, kLines);
        }
    }
    Show();
}

void KillFeed::Show() {
    for (std::size_t i = 0; i < kLines; ++i) {
        engine::ui::TextLabel* label = labels[i].Get();
        if (!label) continue;
        if (i >= count_) {
            label->text.clear();
            continue;
        }
        const Shown& s = shown_[i];
        label->text = s.line.text;
        engine::Color color = s.line.byPlayer ? kOwnKill : kOtherKill;
        // Stays at 1 until age 2.4, then falls: at age 2.7 it is 0.3 / 0.6 = 0.5.
        color.a = std::clamp((kShowSeconds - s.age) / kFadeSeconds, 0.0f, 1.0f);
        label->color = color;
        // Only the outline's alpha follows the fade; its colour stays as set on the label.
        label->outlineColor.a = color.a;
    }
}

}  // namespace Zendrik
