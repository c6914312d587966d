// The screens worked by a pad or the keys alone: a focus that starts on the main button, moves to
// the nearest button in the direction pushed, presses with A or Return as a click does, and backs
// out with B or Escape; the pointer hides it again.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/ui/ui.hpp"
#include "menu/menu_manager.hpp"
#include "support/screen_fixture.hpp"

using engine::PadButton;
using Zendrik::MenuManager;
using Zendrik::ProfileStore;

namespace {

constexpr std::int32_t kPad = engine::ScriptedInput::kPadId;
constexpr int kClick = 10;

// A pad is simulated by feeding its events into the engine's input state, and the tests then ask
// which object carries a visible focus ring. Panels and scenes change over time, so the checks
// wait for animations to end before reading the focus.
class PadNavigation : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Where the focus goes depends on where the buttons lie, so the screen size is fixed for
        // the expected names to hold.
        engine::Screen::SetSize(1280, 720);
        ProfileStore::WriteInt("TutorialIsShown", 1);
        Pads().OnConnected(kPad);
    }
    void TearDown() override {
        // The pad state belongs to engine::Input and not to the scene, so a pad left connected
        // would still be there for the next test.
        Pads().OnDisconnected(kPad);
        ScreenFixture::TearDown();
    }
    static engine::GamepadState& Pads() { return engine::Input::State().pads(); }
    // One frame down and one frame up, so that pushing the same button twice in a row counts as
    // two presses.
    void Pad(PadButton b) {
        Pads().OnButton(kPad, b, true);
        Frames(1);
        Pads().OnButton(kPad, b, false);
        Frames(1);
    }
    void Key(engine::KeyCode k) {
        PressKey(k);
        Frames(1);
    }
    engine::ui::FocusNavigation& Focus() const { return engine::ui::EventSystem::Current()->focus(); }
    std::string Focused() const {
        engine::GameObject* o = Focus().focused();
        return o && Focus().ringVisible() ? o->name : "<none>";
    }
    MenuManager& Menu() const { return *runtime->FindObjectOfType<MenuManager>(); }
    bool Active(engine::ObjectHandle o) const { return o.Get() && o->activeSelf(); }
};

TEST_F(PadNavigation, TheFocusStartsOnPlayAndMovesToTheNearestButtonThatWay) {
    Open("Menu");
    EXPECT_EQ(Focused(), "<none>") << "nothing shows before a pad or key is used";
    Pad(PadButton::DpadDown);
    EXPECT_EQ(Focused(), "PlayButton") << "the first push shows where the focus starts";
    engine::GameObject* ring = runtime->Find("FocusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->activeInHierarchy());
    EXPECT_EQ(ring->transform().parent().Get(), Focus().focused());

    struct Step { PadButton push; const char* expected; };
    // Each step starts from where the last one ended. Up from HelpButton leads to ModesButton
    // although the row was entered at ProfileButton, so the move goes by position and not by the
    // way the focus came.
    const Step steps[] = {
        {PadButton::DpadDown, "ModesButton"},   {PadButton::DpadDown, "ProfileButton"},
        {PadButton::DpadRight, "HelpButton"},   {PadButton::DpadRight, "SettingsButton"},
        {PadButton::DpadLeft, "HelpButton"},    {PadButton::DpadUp, "ModesButton"},
        {PadButton::DpadUp, "PlayButton"},
    };
    for (const Step& s : steps) {
        Pad(s.push);
        EXPECT_EQ(Focused(), s.expected);
    }
    // The stick moves it too, once per push, then again only after a held moment.
    Pads().OnAxis(kPad, engine::PadAxis::LeftY, -1);
    // Minus one on LeftY pushes the same way as DpadDown, from PlayButton to ModesButton.
    Frames(1);
    EXPECT_EQ(Focused(), "ModesButton");
    Frames(10);
    EXPECT_EQ(Focused(), "ModesButton") << "no repeat before the hold delay";
    Seconds(0.5f);
    EXPECT_EQ(Focused(), "ProfileButton") << "held, it repeats";
    // Centring the stick ends the repeat, so the focus does not move on while the pointer is
    // tested.
    Pads().OnAxis(kPad, engine::PadAxis::LeftY, 0);
    Frames(1);

    engine::Input::State().OnPointerMove({5, 5});
    Frames(1);
    EXPECT_EQ(Focused(), "<none>") << "the mouse in use hides the ring";
    EXPECT_FALSE(ring->activeInHierarchy());
}

TEST_F(PadNavigation, APressesTheFocusedButtonAsAClickAndBClosesThePanel) {
    Open("Menu");
    TakeEffects();
    // Four pushes make three moves: the first only shows the ring on PlayButton, then come
    // ModesButton, ProfileButton and WheelButton.
    for (PadButton b : {PadButton::DpadDown, PadButton::DpadDown, PadButton::DpadDown, PadButton::DpadLeft}) Pad(b);
    ASSERT_EQ(Focused(), "WheelButton");
    Pad(PadButton::A);
    EXPECT_TRUE(Active(Menu().wheelPanel));
    EXPECT_EQ(TakeEffects(), (std::vector<int>{kClick})) << "the click's own sound";
    Seconds(0.6f);
    EXPECT_EQ(Focused(), "SpinButton") << "the panel's main button takes the focus; the menu behind is out of reach";

    Pad(PadButton::B);
    // Covers the half second in which the panel plays its out clip before it is switched off.
    Seconds(0.6f);
    EXPECT_FALSE(Active(Menu().wheelPanel));
    EXPECT_EQ(Focused(), "WheelButton") << "back where the player was";

    Pad(PadButton::B);
    EXPECT_EQ(Scene(), "Menu") << "B on the menu itself does nothing";
}

TEST_F(PadNavigation, TheKeysWorkTheSameAndReachTheNameField) {
    Open("Menu");
    // The first key only brings up the ring on PlayButton, whatever its direction; the moves start
    // with the next one.
    Key(engine::KeyCode::RightArrow);
    ASSERT_EQ(Focused(), "PlayButton");
    Key(engine::KeyCode::DownArrow);
    Key(engine::KeyCode::DownArrow);
    Key(engine::KeyCode::RightArrow);
    Key(engine::KeyCode::RightArrow);
    ASSERT_EQ(Focused(), "SettingsButton");
    Key(engine::KeyCode::Return);
    Seconds(0.6f);
    EXPECT_TRUE(Active(Menu().settingsPanel));
    Key(engine::KeyCode::Escape);
    Seconds(0.6f);
    EXPECT_FALSE(Active(Menu().settingsPanel));

    // Up and left from PLAY lead to the name in the top-left corner, and typing works there.
    for (int i = 0; i < 4 && Focused() != "NameField"; ++i) Key(engine::KeyCode::UpArrow);
    // Both loops stop after four presses, so a layout without a way to the field fails at the
    // assertion below and does not hang.
    for (int i = 0; i < 4 && Focused() != "NameField"; ++i) Key(engine::KeyCode::LeftArrow);
    ASSERT_EQ(Focused(), "NameField");
    Key(engine::KeyCode::Return);
    engine::ui::InputField* field = engine::ui::InputField::Focused();
    ASSERT_NE(field, nullptr) << "Return starts the typing";
    // The field may already hold a name, so the typed letters are checked as an addition to it.
    const std::string before = field->text();
    engine::Input::State().OnText("Zed");
    Frames(1);
    // Sent after the text, so moving the caret cannot change where "Zed" went.
    Key(engine::KeyCode::LeftArrow);  // the field's caret, not the focus
    EXPECT_EQ(Focused(), "NameField");
    Key(engine::KeyCode::Return);
    EXPECT_EQ(engine::ui::InputField::Focused(), nullptr) << "Return finishes the typing";
    EXPECT_EQ(field->text(), before + "Zed");
    // The field still has the focus, and Return is also the key that starts typing. Further frames
    // show that one press is not used for both.
    Frames(2);
    EXPECT_EQ(engine::ui::InputField::Focused(), nullptr) << "the finishing Return does not start it again";
}

TEST_F(PadNavigation, BLeavesTheShopsForTheMenu) {
    // Each shop is opened directly, so the way back cannot depend on having come from the menu.
    for (const char* shop : {"BoosterShop", "Skins"}) {
        Open(shop);
        Pad(PadButton::DpadDown);
        EXPECT_NE(Focused(), "<none>") << shop;
        Pad(PadButton::B);
        Seconds(1.5f);
        EXPECT_EQ(Scene(), "Menu") << shop;
    }
}

}  // namespace
