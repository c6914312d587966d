#include "engine/ui/focus_navigation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/application.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/draw_order.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/ui_rect.hpp"

namespace engine::ui {
namespace {

constexpr float kGlowAlpha = 0.4f;

bool Responsive(const GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    if (const Button* b = o.GetComponent<Button>()) return b->IsInteractable();
    if (const InputField* f = o.GetComponent<InputField>()) return f->IsInteractable();
    return false;
}

/// The widget is on screen and a press at its centre would reach it, not whatever covers it.
bool PressReaches(GameObject& o) {
    const UiRect* rect = o.GetComponent<UiRect>();
    if (!rect) return false;
    const Rect r = rect->ScreenRect();
    const Vec2 c = r.center();
    if (r.width() <= 0 || r.height() <= 0) return false;
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(Screen::width()) || c.y > static_cast<float>(Screen::height())) return false;
    return HandlerFor(RaycastTopmost(c)) == o.GetComponent<PointerTarget>();
}

bool NamedAmong(const GameObject& o, const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), o.name) != names.end();
}

Vec2 CentreOf(const GameObject& o) {
    const UiRect* rect = o.GetComponent<UiRect>();
    return rect ? rect->ScreenRect().center() : Vec2{};
}

/// One edge of the ring: a bar along a side of the focused widget, outside its rectangle.
void AddBar(GameObject& ring, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Color color) {
    GameObject& bar = ring.runtime().CreateObject(name, ring.handle());
    UiRect& r = bar.AddComponent<UiRect>();
    r.SetAnchors(anchorMin, anchorMax);
    r.pivot = pivot;
    r.sizeDelta = size;
    Image& img = bar.AddComponent<Image>();
    img.color = color;
    img.raycastTarget = false;
}

}  // namespace

std::vector<GameObject*> FocusNavigation::Reachable(Runtime& rt) {
    std::vector<GameObject*> out;
    for (Button* b : rt.FindObjectsOfType<Button>())
        if (Responsive(b->gameObject()) && PressReaches(b->gameObject())) out.push_back(&b->gameObject());
    for (InputField* f : rt.FindObjectsOfType<InputField>())
        if (Responsive(f->gameObject()) && PressReaches(f->gameObject())) out.push_back(&f->gameObject());
    return out;
}

GameObject* FocusNavigation::NearestInDirection(const GameObject& from, Vec2 direction, const std::vector<GameObject*>& candidates) {
    const Vec2 origin = CentreOf(from);
    const Vec2 across{-direction.y, direction.x};
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* c : candidates) {
        if (c == &from) continue;
        const Vec2 d = CentreOf(*c) - origin;
        const float along = d.x * direction.x + d.y * direction.y;
        const float aside = std::abs(d.x * across.x + d.y * across.y);
        if (along <= 1.0f) continue;  // not that way (or level with it)
        // Straight ahead beats a nearer one far off to the side: what a player means by "right".
        const float score = along + 2.5f * aside;
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

void FocusNavigation::SetSuspended(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    if (suspended) HideRing();
}

Vec2 FocusNavigation::HeldDirection() const {
    const InputState& in = Input::State();
    const GamepadState& pad = in.pads();
    Vec2 d{};
    if (in.Key(KeyCode::LeftArrow) || pad.Button(PadButton::DpadLeft)) d.x -= 1;
    if (in.Key(KeyCode::RightArrow) || pad.Button(PadButton::DpadRight)) d.x += 1;
    if (in.Key(KeyCode::DownArrow) || pad.Button(PadButton::DpadDown)) d.y -= 1;
    if (in.Key(KeyCode::UpArrow) || pad.Button(PadButton::DpadUp)) d.y += 1;
    if (d.x == 0 && d.y == 0) {
        const Vec2 s = pad.LeftStick();
        if (std::max(std::abs(s.x), std::abs(s.y)) >= stickThreshold) {
            if (std::abs(s.x) >= std::abs(s.y)) d.x = s.x > 0 ? 1.0f : -1.0f;
            else d.y = s.y > 0 ? 1.0f : -1.0f;
        }
    }
    if (d.x != 0 && d.y != 0) d.y = 0;  // two arrows at once: the sideways one wins, never a diagonal
    return d;
}

FocusNavigation::Intent FocusNavigation::ReadIntent() {
    const InputState& in = Input::State();
    const GamepadState& pad = in.pads();
    if (in.KeyDown(KeyCode::Return) || in.KeyDown(KeyCode::KeypadEnter) || pad.ButtonDown(PadButton::A)) return Intent::Submit;
    if (in.KeyDown(KeyCode::Escape) || pad.ButtonDown(PadButton::B)) return Intent::Cancel;

    // A direction acts when it is first pushed, then repeats while held, on real time so a
    // paused or slowed game still lets the player move through its menus.
    const Vec2 d = HeldDirection();
    const float dt = Time::unscaledDeltaTime();
    bool step = false;
    if (d.x == 0 && d.y == 0) {
        heldDirection_ = {};
    } else if (d.x != heldDirection_.x || d.y != heldDirection_.y) {
        heldDirection_ = d;
        heldFor_ = 0;
        nextRepeat_ = repeatDelay;
        step = true;
    } else {
        heldFor_ += dt;
        if (heldFor_ >= nextRepeat_) {
            nextRepeat_ += repeatInterval;
            step = true;
        }
    }
    if (!step) return Intent::None;
    if (d.x < 0) return Intent::Left;
    if (d.x > 0) return Intent::Right;
    return d.y < 0 ? Intent::Down : Intent::Up;
}

bool FocusNavigation::InReach(GameObject& o) const { return Responsive(o) && PressReaches(o); }

GameObject* FocusNavigation::StartingFocus(const std::vector<GameObject*>& reachable) const {
    if (reachable.empty()) return nullptr;
    // Back to where the player was before this panel opened, if that is in reach again.
    for (auto it = history_.rbegin(); it != history_.rend(); ++it)
        if (GameObject* o = it->Get(); o && std::find(reachable.begin(), reachable.end(), o) != reachable.end()) return o;
    for (GameObject* o : reachable)
        if (NamedAmong(*o, mainButtonNames)) return o;
    // Else the pressable widget nearest the middle of the screen, which on a panel is its main one
    // far more often than a corner's close button.
    const Vec2 middle{static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f};
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (GameObject* o : reachable) {
        if (NamedAmong(*o, backButtonNames)) continue;
        const float d = (CentreOf(*o) - middle).SqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = o;
        }
    }
    return best ? best : reachable.front();
}

void FocusNavigation::Remember(GameObject& o) {
    std::erase_if(history_, [&o](const ObjectHandle& h) { return !h.Get() || h.Get() == &o; });
    history_.push_back(o.handle());
    if (history_.size() > 16) history_.erase(history_.begin());
}

void FocusNavigation::Focus(GameObject& target) {
    focused_ = target.handle();
    Remember(target);
    visible_ = true;
}

void FocusNavigation::Move(Runtime& rt, Vec2 direction) {
    const std::vector<GameObject*> reachable = Reachable(rt);
    GameObject* current = focused_.Get();
    const bool currentInReach = current && std::find(reachable.begin(), reachable.end(), current) != reachable.end();
    // The first push only brings the focus up where it starts; later ones move it.
    if (!currentInReach || !visible_) {
        if (GameObject* start = currentInReach ? current : StartingFocus(reachable)) Focus(*start);
        return;
    }
    if (GameObject* next = NearestInDirection(*current, direction, reachable)) Focus(*next);
}

void FocusNavigation::Submit(GameObject& target) {
    if (Button* b = target.GetComponent<Button>()) {
        b->Press();
        return;
    }
    // Started next frame: this frame's Return would otherwise also finish the editing at once.
    if (target.GetComponent<InputField>()) pendingField_ = target.handle();
}

void FocusNavigation::Cancel(Runtime& rt) {
    for (GameObject* o : Reachable(rt)) {
        if (!NamedAmong(*o, backButtonNames)) continue;
        if (Button* b = o->GetComponent<Button>()) {
            b->Press();
            return;
        }
    }
}

void FocusNavigation::Update(Runtime& rt) {
    if (suspended_) return;
    if (GameObject* field = pendingField_.Get()) {
        if (InputField* f = field->GetComponent<InputField>(); f && f->IsInteractable()) f->Focus();
    }
    pendingField_.Reset();

    // The pointer in use hides the ring: a mouse or touch player never sees it.
    const InputState& in = Input::State();
    const Vec2 pointer = in.pointer().position;
    const bool pointerActed = (pointerKnown_ && (pointer.x != lastPointer_.x || pointer.y != lastPointer_.y)) ||
                              in.pointer().pressed[0] || in.pointer().pressed[1] || !in.extraTouches().empty();
    lastPointer_ = pointer;
    pointerKnown_ = true;
    if (pointerActed) visible_ = false;

    // Typing into a field: the keys are the field's (arrows move its caret, Return finishes);
    // Escape or B stop the typing. One frame after it ends is still the field's Return.
    InputField* typing = InputField::Focused();
    const bool fieldFrame = typing || fieldWasFocused_;
    fieldWasFocused_ = typing != nullptr;
    if (typing) {
        if (in.KeyDown(KeyCode::Escape) || in.pads().ButtonDown(PadButton::B) || in.pads().ButtonDown(PadButton::A))
            typing->Unfocus();
        heldDirection_ = {};
    }
    if (!fieldFrame) {
        switch (ReadIntent()) {
        case Intent::None: break;
        case Intent::Left: Move(rt, {-1, 0}); break;
        case Intent::Right: Move(rt, {1, 0}); break;
        case Intent::Up: Move(rt, {0, 1}); break;
        case Intent::Down: Move(rt, {0, -1}); break;
        case Intent::Submit: {
            GameObject* current = focused_.Get();
            if (visible_ && current && InReach(*current)) {
                Submit(*current);
            } else if (GameObject* start = StartingFocus(Reachable(rt))) {
                // Enter or A on a screen with no focus shown yet: show it where it starts.
                Focus(*start);
            }
            break;
        }
        case Intent::Cancel: visible_ = true; Cancel(rt); break;
        }
    }

    // The focused widget may have gone (a panel closed over it, or opened): find the new place.
    if (visible_) {
        GameObject* current = focused_.Get();
        if (!current || !InReach(*current)) {
            if (GameObject* start = StartingFocus(Reachable(rt))) focused_ = start->handle();
            else focused_.Reset();
        }
    }
    ShowRing(rt);
}

void FocusNavigation::HideRing() {
    if (GameObject* ring = ring_.Get()) ring->SetActive(false);
}

void FocusNavigation::ShowRing(Runtime& rt) {
    GameObject* target = focused_.Get();
    if (!visible_ || !target) {
        HideRing();
        return;
    }
    GameObject* ring = ring_.Get();
    if (!ring) {
        ring = &rt.CreateObject("FocusRing", target->handle());
        UiRect& r = ring->AddComponent<UiRect>();
        r.Stretch();
        constexpr float kGap = 4, kLine = 6, kGlow = 12;
        r.sizeDelta = {2 * kGap, 2 * kGap};
        const Color line = ringColor;
        const Color glow{ringColor.r, ringColor.g, ringColor.b, kGlowAlpha};
        // A soft wide band under a bright thin line, on each of the four sides.
        struct Band { const char* name; float width; Color color; };
        for (const Band& b : {Band{"Glow", kGlow, glow}, Band{"Line", kLine, line}}) {
            const float w = b.width;
            const Color c = b.color;
            AddBar(*ring, b.name, {0, 1}, {1, 1}, {0.5f, 0}, {2 * w, w}, c);  // top, over the corners
            AddBar(*ring, b.name, {0, 0}, {1, 0}, {0.5f, 1}, {2 * w, w}, c);  // bottom
            AddBar(*ring, b.name, {0, 0}, {0, 1}, {1, 0.5f}, {w, 0}, c);      // left
            AddBar(*ring, b.name, {1, 0}, {1, 1}, {0, 0.5f}, {w, 0}, c);      // right
        }
        ring_ = ring->handle();
    }
    // Made, or moved, as the widget's last child: it draws over the widget's own pictures.
    if (ring->transform().parent().Get() != target) ring->transform().SetParent(target->handle(), false);
    ring->SetActive(true);
    // A slow breathing of the glow: alive enough to be found at a glance, calm enough to read by.
    pulse_ += Time::unscaledDeltaTime();
    const float breath = 0.85f + 0.15f * std::sin(pulse_ * 4.0f);
    for (const ObjectHandle& h : ring->transform().children())
        if (GameObject* edge = h.Get())
            if (Image* img = edge->GetComponent<Image>()) img->color.a = (edge->name == "Glow" ? kGlowAlpha : 1.0f) * breath;
}

}  // namespace engine::ui
