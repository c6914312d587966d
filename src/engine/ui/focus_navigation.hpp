#pragma once
// Working the screens without a pointer: arrows or a pad's D-pad / left stick move a focus to the
// nearest pressable widget in that direction, Return or A presses it (the same click a pointer
// makes), Escape or B presses the screen's back/close button. The event system runs it.
//
// A widget can take the focus when it responds and is what a press at its centre would reach, so
// the buttons under an open panel's dim layer are out of reach until it closes. The focus shows
// (a glowing ring drawn around the widget) only once a key or pad was used for it; moving or
// pressing the pointer hides it again, so a mouse player never sees a ring.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace engine::ui {

class FocusNavigation {
public:
    /// Buttons by these object names are a screen's way back: Escape and B press them.
    std::vector<std::string> backButtonNames{"BackButton", "CloseButton", "CloseResultButton", "MenuButton"};
    /// Where the focus starts on a screen, when one of these is in reach.
    std::vector<std::string> mainButtonNames{"PlayButton", "SpinButton", "PlayAgainButton", "ResumeButton"};
    // Cool against the gold the screens use for coins and for what is selected: never mistaken for either.
    Color ringColor{0.4f, 0.92f, 1.0f, 1};
    /// Stick travel that counts as a push, and the held-direction repeat (real seconds).
    float stickThreshold = 0.5f;
    float repeatDelay = 0.45f, repeatInterval = 0.16f;

    /// One frame: reads the keys and the pad and acts. Does nothing while suspended.
    void Update(Runtime& rt);
    /// While gameplay reads the pad and keys itself (a match in play), no focus moves or shows.
    void SetSuspended(bool suspended);
    bool suspended() const { return suspended_; }

    bool ringVisible() const { return visible_; }
    /// The focused widget's object, or null.
    GameObject* focused() const { return focused_.Get(); }
    /// Puts the focus on `target` (a responsive button or field) and shows it.
    void Focus(GameObject& target);

    /// Everything that can take the focus now, in scene order.
    static std::vector<GameObject*> Reachable(Runtime& rt);
    /// Of `candidates`, the nearest to `from` in `direction` (a unit axis), or null.
    static GameObject* NearestInDirection(const GameObject& from, Vec2 direction, const std::vector<GameObject*>& candidates);

private:
    enum class Intent { None, Left, Right, Up, Down, Submit, Cancel };
    Intent ReadIntent();
    Vec2 HeldDirection() const;
    bool InReach(GameObject& o) const;
    GameObject* StartingFocus(const std::vector<GameObject*>& reachable) const;
    void Move(Runtime& rt, Vec2 direction);
    void Submit(GameObject& target);
    void Cancel(Runtime& rt);
    void ShowRing(Runtime& rt);
    void HideRing();
    void Remember(GameObject& o);

    ObjectHandle focused_;
    ObjectHandle ring_;
    std::vector<ObjectHandle> history_;  // earlier focuses, newest last: where to go back to
    ObjectHandle pendingField_;          // a field to start typing into next frame
    Vec2 lastPointer_{};
    bool pointerKnown_ = false;
    bool visible_ = false;
    bool suspended_ = false;
    bool fieldWasFocused_ = false;
    Vec2 heldDirection_{};
    float heldFor_ = 0, nextRepeat_ = 0;
    float pulse_ = 0;
};

}  // namespace engine::ui
