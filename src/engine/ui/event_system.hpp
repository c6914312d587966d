#pragma once
// Routes the pointer to widgets once per frame. A scene places one EventSystem; its Update reads
// engine::Input, finds the topmost widget under the pointer and raises that widget's
// PointerTarget events. Gameplay asks PressTakenByUi() so a press on a button is not also a
// press on the field.
//
// Whoever asks first in a frame (this Update, a widget, or gameplay reading the statics) makes
// the routing happen for that frame, so the answers never lag a frame behind the input.
#include <cstdint>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/focus_navigation.hpp"
#include "engine/ui/pointer_target.hpp"

namespace engine::ui {

class EventSystem : public Component {
public:
    EventSystem() = default;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;
    ~EventSystem() override;

    /// The first enabled event system of the current runtime, or null.
    static EventSystem* Current();
    /// Routes this frame's pointer input if nobody has yet.
    static void EnsureProcessed();
    /// The pointer is over a widget that takes it.
    static bool PointerOverUi();
    /// `button` went down over a widget: true from that frame until the frame it is released.
    static bool PressTakenByUi(int button = 0);
    /// The topmost widget object under the pointer, or null.
    static GameObject* HoveredObject();

    /// Keys and pads working the widgets of this system's runtime.
    FocusNavigation& focus() { return focus_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Press {
        Ref<PointerTarget> target;
        Vec2 pressPosition;
        bool active = false;  // down and not yet released
        bool taken = false;   // went down over a widget
    };

    void ProcessOnce();
    void Process();
    void RefreshHover();
    /// The widget under the pointer this frame, found now if this frame has not needed it yet.
    const ObjectHandle& Hovered();
    void Down(int button, Vec2 at);
    void Drag(int button, Vec2 at);
    void Up(int button, Vec2 at);

    /// A finger besides the pointer's: each goes to the widget under it on its own.
    struct TouchPress {
        int touchId = 0;  // the host's number for the finger
        int pointerId = 0;
        Ref<PointerTarget> target;
        Vec2 pressPosition, lastPosition;
    };
    void RouteExtraTouches();
    void TouchUp(TouchPress& press, Vec2 at);

    FocusNavigation focus_;
    std::vector<TouchPress> touchPresses_;
    int lastTouchPointerId_ = 0;

    std::int64_t processedFrame_ = -1;
    ObjectHandle hovered_;
    bool hoverStale_ = false;  // hovered_ is from an earlier frame
    Press presses_[3];
};

/// The PointerTarget that handles a press landing on `hit`: its own, else the nearest above it.
PointerTarget* HandlerFor(GameObject* hit);

}  // namespace engine::ui
