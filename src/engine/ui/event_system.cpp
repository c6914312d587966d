#include "engine/ui/event_system.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/draw_order.hpp"

namespace engine::ui {
namespace {

std::vector<EventSystem*>& Registry() {
    static std::vector<EventSystem*> systems;
    return systems;
}

bool Usable(const Ref<PointerTarget>& t) { return t && t->isActiveAndEnabled(); }

}  // namespace

PointerTarget* HandlerFor(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->transform().parent().Get())
        if (PointerTarget* t = o->GetComponent<PointerTarget>(); t && t->isActiveAndEnabled()) return t;
    return nullptr;
}

EventSystem::~EventSystem() { std::erase(Registry(), this); }

void EventSystem::OnEnable() {
    std::erase(Registry(), this);
    Registry().push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(Registry(), this);
    // A press cannot stay captured by a system that no longer runs.
    for (Press& p : presses_) p = Press{};
    touchPresses_.clear();
    hovered_.Reset();
    hoverStale_ = false;
}

EventSystem* EventSystem::Current() {
    const Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    for (EventSystem* s : Registry())
        if (&s->gameObject().runtime() == rt && s->isActiveAndEnabled()) return s;
    return nullptr;
}

void EventSystem::EnsureProcessed() {
    if (EventSystem* s = Current()) s->ProcessOnce();
}

bool EventSystem::PointerOverUi() {
    EventSystem* s = Current();
    if (!s) return false;
    s->ProcessOnce();
    return static_cast<bool>(s->Hovered());
}

bool EventSystem::PressTakenByUi(int button) {
    EventSystem* s = Current();
    if (!s || button < 0 || button > 2) return false;
    s->ProcessOnce();
    return s->presses_[button].taken;
}

GameObject* EventSystem::HoveredObject() {
    EventSystem* s = Current();
    if (!s) return nullptr;
    s->ProcessOnce();
    return s->Hovered().Get();
}

void EventSystem::Update() {
    if (Current() != this) return;
    ProcessOnce();
    focus_.Update(gameObject().runtime());
}

void EventSystem::ProcessOnce() {
    const std::int64_t frame = Time::frameCount();
    if (processedFrame_ == frame) return;
    processedFrame_ = frame;  // before routing, so handlers that ask the statics do not re-enter
    Process();
}

void EventSystem::RefreshHover() {
    GameObject* hit = RaycastTopmost(Input::mousePosition());
    hovered_ = hit ? hit->handle() : ObjectHandle{};
    hoverStale_ = false;
}

const ObjectHandle& EventSystem::Hovered() {
    if (hoverStale_) RefreshHover();
    return hovered_;
}

void EventSystem::Process() {
    if (!touchPresses_.empty() || !Input::State().extraTouches().empty()) RouteExtraTouches();
    const Vec2 at = Input::mousePosition();
    // Finding the widget under the pointer walks every catching graphic, so a frame without
    // buttons at work leaves it until someone asks.
    bool buttonsAtWork = false;
    for (int b = 0; b < 3; ++b)
        buttonsAtWork |= presses_[b].active || Input::GetMouseButtonDown(b) || Input::GetMouseButtonUp(b) ||
                         Input::GetMouseButton(b);
    hoverStale_ = true;
    if (!buttonsAtWork) {
        for (Press& p : presses_) p.taken = false;  // none is active: any release frame has passed
        return;
    }
    RefreshHover();

    for (int b = 0; b < 3; ++b) {
        Press& p = presses_[b];
        if (!p.active) p.taken = false;  // the release frame has passed
        const bool down = Input::GetMouseButtonDown(b);
        const bool up = Input::GetMouseButtonUp(b);
        const bool held = Input::GetMouseButton(b);
        if (down && up && held) {
            // Released and pressed again within one frame: finish the old press first.
            Up(b, at);
            Down(b, at);
            continue;
        }
        if (down) Down(b, at);
        else if (held && p.active) Drag(b, at);
        if (up) Up(b, at);
        // A release the host never reported (focus lost) must not leave the press captured.
        if (p.active && !held && !down) Up(b, at);
    }
}

void EventSystem::Down(int button, Vec2 at) {
    Press& p = presses_[button];
    p.active = true;
    p.taken = static_cast<bool>(hovered_);
    p.pressPosition = at;
    p.target = HandlerFor(hovered_.Get());
    if (Usable(p.target)) p.target->onPointerDown.Raise(PointerEvent{button, at, at});
}

void EventSystem::Drag(int button, Vec2 at) {
    Press& p = presses_[button];
    if (Usable(p.target)) p.target->onDrag.Raise(PointerEvent{button, at, p.pressPosition});
}

void EventSystem::Up(int button, Vec2 at) {
    Press& p = presses_[button];
    if (!p.active) return;
    p.active = false;
    Ref<PointerTarget> target = p.target;
    p.target.Reset();
    if (!Usable(target)) return;
    const PointerEvent e{button, at, p.pressPosition};
    target->onPointerUp.Raise(e);
    // The release handler may have changed the widgets; the click is decided by what was under
    // the pointer when this frame's routing began.
    if (Usable(target) && HandlerFor(hovered_.Get()) == target.Get()) target->onPointerClick.Raise(e);
}

}  // namespace engine::ui

namespace engine::ui {

void EventSystem::RouteExtraTouches() {
    const std::vector<ExtraTouch>& touches = Input::State().extraTouches();
    // Presses whose finger the host no longer reports (focus lost) end where they were.
    for (TouchPress& p : touchPresses_) {
        const bool reported = std::any_of(touches.begin(), touches.end(),
                                          [&p](const ExtraTouch& t) { return t.id == p.touchId; });
        if (!reported) TouchUp(p, p.lastPosition);
    }
    std::erase_if(touchPresses_, [](const TouchPress& p) { return p.pointerId == 0; });

    for (const ExtraTouch& t : touches) {
        auto it = std::find_if(touchPresses_.begin(), touchPresses_.end(),
                               [&t](const TouchPress& p) { return p.touchId == t.id; });
        if (t.pressed) {
            if (it != touchPresses_.end()) TouchUp(*it, t.position);  // a reused number: end the old press
            else it = touchPresses_.insert(touchPresses_.end(), TouchPress{});
            GameObject* hit = RaycastTopmost(t.position);
            TouchPress& p = *it;
            p = TouchPress{t.id, ++lastTouchPointerId_, HandlerFor(hit), t.position, t.position};
            if (lastTouchPointerId_ == std::numeric_limits<int>::max()) lastTouchPointerId_ = 0;
            if (Usable(p.target)) p.target->onPointerDown.Raise(PointerEvent{0, t.position, t.position, p.pointerId});
        } else if (it != touchPresses_.end() && t.held) {
            it->lastPosition = t.position;
            if (Usable(it->target)) it->target->onDrag.Raise(PointerEvent{0, t.position, it->pressPosition, it->pointerId});
        }
        if (t.released && it != touchPresses_.end()) TouchUp(*it, t.position);
    }
    std::erase_if(touchPresses_, [](const TouchPress& p) { return p.pointerId == 0; });
}

void EventSystem::TouchUp(TouchPress& press, Vec2 at) {
    if (press.pointerId == 0) return;
    const PointerEvent e{0, at, press.pressPosition, press.pointerId};
    Ref<PointerTarget> target = press.target;
    press = TouchPress{};  // marks it ended; erased by the caller
    if (!Usable(target)) return;
    target->onPointerUp.Raise(e);
    if (Usable(target) && HandlerFor(RaycastTopmost(at)) == target.Get()) target->onPointerClick.Raise(e);
}

}  // namespace engine::ui
