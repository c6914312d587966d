// The settings panel in the real menu: its controls change the settings and show them, and the
// boost key is taken from the next allowed key pressed.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui.hpp"
#include "menu/menu_manager.hpp"
#include "menu/settings_panel.hpp"
#include "menu/settings_player.hpp"
#include "support/match_fixture.hpp"
#include "support/screen_fixture.hpp"

using engine::KeyCode;
using Zendrik::PlayerSettings;
using Zendrik::ProfileStore;
using Zendrik::SettingsPanel;

namespace {

// The settings keep the boost key as a plain integer, so key codes are cast here before they are
// compared or stored.
int Key(KeyCode k) { return static_cast<int>(k); }

// Controls are reached by the names of their objects in the menu's hierarchy, so renaming a page,
// a row or a button there breaks these tests.
class SettingsPanelScene : public testing_support::ScreenFixture {
protected:
    SettingsPanel& OpenPanel() {
        // Saved before the scene opens, so that the menu already finds the tutorial marked as
        // shown when it starts.
        ProfileStore::WriteInt("TutorialIsShown", 1);
        Open("Menu");
        runtime->FindObjectOfType<Zendrik::MenuManager>()->DisplaySettingsPanel();
        Seconds(0.5f);
        SettingsPanel* panel = runtime->FindObjectOfType<SettingsPanel>();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    /// Presses the button `name` on row `row` of page `page`, as a click would.
    void Press(int page, int row, const char* name) {
        // The search goes down two levels by name: Press(0, 2, "Value") raises the click of
        // SubPanel0, Row2, Value. Rows and buttons must be direct children, and empty handles are
        // passed over.
        engine::GameObject* o = runtime->Find("SubPanel" + std::to_string(page));
        ASSERT_NE(o, nullptr);
        for (engine::ObjectHandle r : o->transform().children()) {
            if (!r.Get() || r->name != "Row" + std::to_string(row)) continue;
            for (engine::ObjectHandle b : r->transform().children())
                if (b.Get() && b->name == name) {
                    // The event is raised directly, so neither the pointer nor the button's place
                    // on screen matters.
                    b->GetComponent<engine::ui::Button>()->onClick.Raise();
                    return;
                }
        }
        ADD_FAILURE() << "no " << name << " on row " << row << " of page " << page;
    }
    static std::string Shown(const engine::Ref<engine::ui::TextLabel>& label) { return label ? label->text : "<none>"; }
};

TEST_F(SettingsPanelScene, EachControlChangesItsSettingAndShowsIt) {
    SettingsPanel& panel = OpenPanel();
    EXPECT_EQ(Shown(panel.musicVolumeUI), "100%");
    EXPECT_EQ(Shown(panel.boostKeyUI), "SPACE");
    EXPECT_EQ(Shown(panel.textSizeUI), "NORMAL");
    // Two presses take the music from 100 to 80, so one press is worth 10.
    Press(0, 0, "Less");
    Press(0, 0, "Less");
    // The sound goes 100, 90, 100, and the third press has to stop at the top.
    Press(0, 1, "Less");
    Press(0, 1, "More");
    Press(0, 1, "More");
    EXPECT_EQ(PlayerSettings::MusicVolume(), 80);
    EXPECT_EQ(PlayerSettings::SoundVolume(), 100) << "never past 100%";
    EXPECT_EQ(Shown(panel.musicVolumeUI), "80%");
    // The steps run from 0 to 2, so the third press has nowhere to go and the text stays at the
    // largest size.
    Press(1, 0, "More");
    Press(1, 0, "More");
    Press(1, 0, "More");
    EXPECT_EQ(Shown(panel.textSizeUI), "LARGEST");
    EXPECT_FLOAT_EQ(engine::ui::TextLabel::textScale, PlayerSettings::TextScaleFor(2)) << "applied at once";
    Press(1, 1, "Value");
    Press(1, 2, "Value");
    EXPECT_TRUE(PlayerSettings::ReducedMotion());
    EXPECT_TRUE(PlayerSettings::ColourSafe());
    EXPECT_EQ(Shown(panel.reducedMotionUI), "ON");
    EXPECT_EQ(Shown(panel.colourSafeUI), "ON");
    // The text scale is a static of TextLabel and outlives this scene; step 0 puts it back for the
    // tests that follow in the same process.
    PlayerSettings::SetTextSizeStep(0);
}

TEST_F(SettingsPanelScene, TheBoostKeyIsTheNextAllowedKeyAndEscapeKeepsTheOld) {
    SettingsPanel& panel = OpenPanel();
    Press(0, 2, "Value");
    EXPECT_EQ(Shown(panel.boostKeyUI), "PRESS A KEY");
    // A refused key neither ends the wait nor changes the setting; the Left Shift pressed after
    // these two is the one taken.
    PressKey(KeyCode::Return);
    PressKey(KeyCode::F11);
    EXPECT_TRUE(panel.waitingForKey()) << "keys that may not boost are passed over";
    PressKey(KeyCode::LeftShift);
    EXPECT_FALSE(panel.waitingForKey());
    EXPECT_EQ(PlayerSettings::BoostKey(), Key(KeyCode::LeftShift));
    EXPECT_EQ(Shown(panel.boostKeyUI), "SHIFT");

    Press(0, 2, "Value");
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(panel.waitingForKey());
    // Half a second gives a close that was wrongly started time to show before the panel is
    // checked.
    Seconds(0.5f);
    engine::GameObject* settings = runtime->FindObjectOfType<Zendrik::MenuManager>()->settingsPanel.Get();
    EXPECT_TRUE(settings && settings->activeSelf()) << "the Escape that cancels the wait does not close the panel";
    EXPECT_EQ(PlayerSettings::BoostKey(), Key(KeyCode::LeftShift));
    EXPECT_EQ(Shown(panel.boostKeyUI), "SHIFT");

    // Space chosen as the key is the key, not the menu's quick start.
    Press(0, 2, "Value");
    PressKey(KeyCode::Space);
    // The same pause gives a quick start time to leave the menu, if Space had reached it.
    Seconds(0.5f);
    EXPECT_EQ(Scene(), "Menu");
    EXPECT_EQ(PlayerSettings::BoostKey(), Key(KeyCode::Space));
}

class BoostKey : public testing_support::MatchFixture {};

TEST_F(BoostKey, TheChosenKeyBoostsAndSpaceNoLongerDoes) {
    // D replaces the default Space before the match starts, so the first half of the test can hold
    // Space and expect no boost.
    PlayerSettings::SetBoostKey(Key(KeyCode::D));
    StartMatch(0);
    ClearFood();
    Frames(6);
    Player()->AddBodypart(20);
    Frames(24);
    engine::Input::State().OnKey(KeyCode::Space, true);
    Frames(3);
    // The factor is 1 at normal speed and 2 while boosting. It is read three frames after each key
    // event, so the snake has had updates in which to see the input.
    EXPECT_FLOAT_EQ(Player()->moveSpeedBoost, 1);
    engine::Input::State().OnKey(KeyCode::Space, false);
    engine::Input::State().OnKey(KeyCode::D, true);
    Frames(3);
    EXPECT_FLOAT_EQ(Player()->moveSpeedBoost, 2);
    engine::Input::State().OnKey(KeyCode::D, false);
    Frames(3);
    // Letting go of D brings the factor back to 1: the boost lasts while the key is held.
    EXPECT_FLOAT_EQ(Player()->moveSpeedBoost, 1);
}

}  // namespace
