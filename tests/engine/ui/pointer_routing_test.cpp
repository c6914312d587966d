/*
 * Checks which UI object receives a press, release or click, and whether gameplay can tell that
 * the UI took it. Input goes in through the fixture's pointer helpers, and an EventSystem routes
 * it when the frame runs. Results come back in three ways: the log that Record fills from a
 * PointerTarget, the static EventSystem queries, and a click counter subscribed to a Button.
 * Widgets created later under the same parent lie on top of earlier ones, and some tests depend on
 * that order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/pointer_target.hpp"
#include "engine/ui/text_label.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

/// Gameplay's view: counts presses on the field, skipping the ones a widget took.
class FieldProbe : public Component {
public:
    int fieldPresses = 0;
    bool heldOnField = false;
    void Update() override {
        // Counts in the frame where the button goes down, so a press held for several frames adds
        // one.
        if (Input::GetMouseButtonDown(0) && !EventSystem::PressTakenByUi()) ++fieldPresses;
        // Overwritten on each update, so a test must read it while the button is still held.
        heldOnField = Input::GetMouseButton(0) && !EventSystem::PressTakenByUi();
    }
};

/// Writes every pointer event a target receives as "name:kind:button".
void Record(GameObject& o, std::vector<std::string>& log) {
    auto& t = PointerTarget::Require(o);
    const std::string name = o.name;
    // The handlers outlive this call, so they own a copy of the name; the log is held by reference
    // so that the caller's vector fills as events arrive.
    auto note = [&log, name](const char* kind) {
        return [&log, name, kind](const PointerEvent& e) { log.push_back(name + ":" + kind + ":" + std::to_string(e.button)); };
    };
    t.onPointerDown.Subscribe(note("down"));
    t.onPointerUp.Subscribe(note("up"));
    t.onPointerClick.Subscribe(note("click"));
}

class PointerRouting : public ui_testing::UiFixture {
protected:
    // The fixture's own event system was created before the field, so it is switched off here and
    // laterEvents does the routing. The body runs after the member initialisers, so both objects
    // already exist.
    PointerRouting() { events.SetEnabled(false); }
    // Updates before the event system that routes this frame, yet must see that routing done.
    FieldProbe& field = rt.CreateObject("Field").AddComponent<FieldProbe>();
    // Must stay declared after field: members are initialised in declaration order, and that puts
    // this event system behind the probe.
    EventSystem& laterEvents = rt.CreateObject("LaterEventSystem").AddComponent<EventSystem>();
    std::vector<std::string> log;
};

TEST_F(PointerRouting, TheTopmostWidgetTakesThePressAndTheFieldDoesNotSeeIt) {
    GameObject& under = Widget("Under", {0, 0}, {300, 300});
    GameObject& over = Widget("Over", {100, 100}, {300, 300});
    Record(under, log);
    Record(over, log);

    // The point lies in both rectangles, Under spanning 0 to 300 and Over 100 to 400 on each axis,
    // so the stacking order decides.
    Press({150, 150});
    EXPECT_TRUE(EventSystem::PressTakenByUi());
    EXPECT_TRUE(EventSystem::PointerOverUi());
    Frame(2);
    EXPECT_FALSE(field.heldOnField);  // still the widget's press while held
    Release({150, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"Over:down:0", "Over:up:0", "Over:click:0"}));
    EXPECT_EQ(field.fieldPresses, 0);

    log.clear();
    Press({800, 800});
    EXPECT_FALSE(EventSystem::PressTakenByUi());
    EXPECT_FALSE(EventSystem::PointerOverUi());
    EXPECT_TRUE(field.heldOnField);
    Release({800, 800});
    EXPECT_TRUE(log.empty());
    // The probe has seen two presses by now; the total of 1 comes from the second, on empty field.
    EXPECT_EQ(field.fieldPresses, 1);
}

TEST_F(PointerRouting, AnIdlePointerStillFindsTheWidgetUnderItWhenAsked) {
    GameObject& a = Widget("A", {0, 0}, {100, 100});
    MoveTo({50, 50});
    Frame();
    EXPECT_TRUE(EventSystem::PointerOverUi());
    EXPECT_EQ(EventSystem::HoveredObject(), &a);
    MoveTo({500, 500});
    Frame();
    EXPECT_EQ(EventSystem::HoveredObject(), nullptr);
    // The pointer is put back on the widget first, so the query after the removal would show a
    // hover kept from the frame before.
    MoveTo({50, 50});
    Frame();
    rt.Destroy(a.handle());  // the widget goes while the pointer rests on it
    Frame();
    EXPECT_FALSE(EventSystem::PointerOverUi());
}

TEST_F(PointerRouting, APressOnALabelGoesToTheButtonAroundIt) {
    GameObject& button = Widget("Button", {0, 0}, {300, 100});
    GameObject& label = rt.CreateObject("Label", button.handle());
    // Lets the label itself be hit, though it has no recorder; the events must reach the parent
    // that has one.
    label.AddComponent<TextLabel>().raycastTarget = true;
    Record(button, log);
    Click({20, 20});
    EXPECT_EQ(log, (std::vector<std::string>{"Button:down:0", "Button:up:0", "Button:click:0"}));
}

TEST_F(PointerRouting, AGroupThatDoesNotBlockLetsPressesReachWhatIsBelow) {
    GameObject& under = Widget("Under", {0, 0}, {300, 300});
    GameObject& overlay = Widget("Overlay", {0, 0}, {300, 300});
    // The overlay has the same rectangle and was created later, so without this setting it would
    // take the click.
    overlay.AddComponent<CanvasGroup>().blocksRaycasts = false;
    Record(under, log);
    Record(overlay, log);
    Click({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"Under:down:0", "Under:up:0", "Under:click:0"}));
}

TEST_F(PointerRouting, AReleaseAwayFromThePressedWidgetIsAnUpButNoClick) {
    GameObject& a = Widget("A", {0, 0}, {100, 100});
    GameObject& b = Widget("B", {200, 0}, {100, 100});
    Record(a, log);
    Record(b, log);
    Press({50, 50});
    // x = 250 is inside B, which spans 200 to 300. The up still goes to A, which got the press,
    // and B hears nothing.
    Release({250, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"A:down:0", "A:up:0"}));
}

TEST_F(PointerRouting, AWidgetThatVanishesMidPressIsNotCalledAgain) {
    GameObject& a = Widget("A", {0, 0}, {100, 100});
    Record(a, log);
    Press({50, 50});
    rt.Destroy(a.handle());
    // A frame passes between removal and release, so the release arrives when the pressed widget
    // is already gone.
    Frame();
    Release({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"A:down:0"}));
    Frame();
    EXPECT_FALSE(EventSystem::PressTakenByUi());
}

struct ClickCase {
    // Becomes part of the test name, so it must be unique in the table and hold just letters,
    // digits or underscores.
    const char* label;
    Vec2 pressAt, releaseAt;
    int button;
    bool expectClick;
};

class ButtonClicks : public ui_testing::UiFixture, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClicks, ClickOnlyWhenPrimaryPressAndReleaseAreBothOverTheButton) {
    GameObject& o = Widget("Play", {100, 100}, {200, 100});
    auto& button = o.AddComponent<Button>();
    int clicks = 0;
    button.onClick.Subscribe([&] { ++clicks; });
    const ClickCase& c = GetParam();
    Press(c.pressAt, c.button);
    // The button covers x 100 to 300 and y 100 to 200. Every case presses at y = 150, so comparing
    // x is enough: 150 is inside, 350 outside.
    EXPECT_EQ(button.isPressed(), c.button == 0 && c.pressAt.x < 300);
    Release(c.releaseAt, c.button);
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(clicks, c.expectClick ? 1 : 0);
}

// The first case releases at {290, 190}, far from the press but still inside the corner at {300,
// 200}: a click needs the same button, not the same spot.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonClicks,
    ::testing::Values(ClickCase{"PressAndReleaseOver", {150, 150}, {290, 190}, 0, true},
                      ClickCase{"ReleasedOutside", {150, 150}, {350, 150}, 0, false},
                      ClickCase{"PressedOutside", {350, 150}, {150, 150}, 0, false},
                      ClickCase{"SecondaryButton", {150, 150}, {150, 150}, 1, false},
                      ClickCase{"MiddleButton", {150, 150}, {150, 150}, 2, false}),
    [](const auto& param) { return std::string(param.param.label); });

class ButtonBehaviour : public ui_testing::UiFixture {
protected:
    // Declared before button, whose initialiser adds a component to this object.
    GameObject& object = Widget("Play", {100, 100}, {200, 100});
    Button& button = object.AddComponent<Button>();
    int clicks = 0;
    void SetUp() override { button.onClick.Subscribe([this] { ++clicks; }); }
};

TEST_F(ButtonBehaviour, ANonInteractableButtonStillTakesThePressButNeverClicks) {
    FieldProbe& field = rt.CreateObject("Field").AddComponent<FieldProbe>();
    button.interactable = false;
    Press({150, 150});
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(button.State(), ButtonState::Disabled);
    button.interactable = true;  // enabled before the release: the press still does not count
    Release({150, 150});
    EXPECT_EQ(clicks, 0);
    // Read before the closing Click, which the button takes as well; a disabled button still keeps
    // the press from the field.
    EXPECT_EQ(field.fieldPresses, 0);
    Click({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonBehaviour, AParentGroupSwitchesInteractionOff) {
    GameObject& panel = rt.CreateObject("Panel", canvasObject.handle());
    auto& group = panel.AddComponent<CanvasGroup>();
    object.transform().SetParent(panel.handle(), false);
    group.interactable = false;
    Click({150, 150});
    EXPECT_EQ(clicks, 0);
    // Switching the group back on is enough; the total of 1 shows that the click made while it was
    // off was dropped, not kept for later.
    group.interactable = true;
    Click({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonBehaviour, PressAndReleaseWithinOneFrameIsAClick) {
    MoveTo({150, 150});
    // Both edges are fed before a single frame runs. Press and Release cannot be used here, since
    // each runs a frame of its own.
    Input::State().OnPointerButton(0, true);
    Input::State().OnPointerButton(0, false);
    Frame();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
