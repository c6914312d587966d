/*
 * Runs a clock through the current clip and writes the sampled pose onto the object's widget
 * components. Play picks a clip by name, rewinds the clock and applies the pose there; Update then
 * moves the clock, wraps or clamps it, and applies again. The current clip is kept as an index
 * into clips, so reordering that list changes which one plays.
 */
#include "engine/ui/animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine::ui {

void Animator::AddClip(AnimationClip clip) {
    // Sample walks the keys in time order; the stable sort keeps keys that share a time in their
    // authored order.
    std::stable_sort(clip.keys.begin(), clip.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    clips.push_back(std::move(clip));
}

bool Animator::HasState(std::string_view stateName) const {
    return std::any_of(clips.begin(), clips.end(), [&](const AnimationClip& c) { return c.name == stateName; });
}

bool Animator::Play(std::string_view stateName) {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == stateName) {
            state_ = i;
            hasState_ = true;
            time_ = 0;
            Apply(clips[i]);
            return true;
        }
    Log("Animator on '{0}' has no state named '{1}'", gameObject().name, stateName);
    return false;
}

const AnimationClip* Animator::Current() const { return hasState_ && state_ < clips.size() ? &clips[state_] : nullptr; }

std::string_view Animator::currentState() const {
    const AnimationClip* c = Current();
    return c ? std::string_view(c->name) : std::string_view();
}

bool Animator::isPlaying() const {
    const AnimationClip* c = Current();
    if (!c) return false;
    return c->loop || (speed >= 0 ? time_ < c->duration : time_ > 0);
}

void Animator::Start() {
    // A Play made before Start wins over the default.
    if (!defaultState.empty() && !hasState_) Play(defaultState);
}

void Animator::Update() {
    const AnimationClip* clip = Current();
    if (!clip) return;
    const float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    time_ += dt * speed;
    if (clip->loop && clip->duration > 0) {
        time_ = std::fmod(time_, clip->duration);
        // fmod keeps the sign: with duration 2, stepping back 1 from 0.5 gives -0.5, which becomes
        // 1.5.
        if (time_ < 0) time_ += clip->duration;
    } else {
        time_ = math::Clamp(time_, 0.0f, std::max(clip->duration, 0.0f));
    }
    // Also runs after a clip has ended, so its last pose keeps overwriting offset and scale set
    // elsewhere.
    Apply(*clip);
}

void Animator::Apply(const AnimationClip& clip) {
    const AnimationKey pose = clip.Sample(time_);
    if (UiRect* r = gameObject().GetComponent<UiRect>()) {
        r->offset = pose.offset;
        r->scale = pose.scale;
        if (clip.rotates) r->rotation = pose.rotation;
    }
    if (CanvasGroup* g = gameObject().GetComponent<CanvasGroup>()) g->alpha = pose.alpha;
}

}  // namespace engine::ui
