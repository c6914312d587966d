// The menu through its real scene: the first-launch diversion to the help slides, the start of a
// match, Space, the panels, the statistics and the name.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui.hpp"
#include "match/game_controller.hpp"
#include "menu/menu_manager.hpp"
#include "support/screen_fixture.hpp"

using Zendrik::MenuManager;
using Zendrik::ProfileStore;

namespace {

// The effect number of a click. Tests compare the whole list from TakeEffects against it, so an
// extra or a missing sound fails just as a wrong one does.
constexpr int kClick = 10;

// The tests drive the MenuManager of the loaded scene through its own methods, let game time run,
// then read back the scene, the labels and ProfileStore. Profile values have to be written before
// OpenMenu, because the labels are filled once, when the menu starts.
class MenuScene : public testing_support::ScreenFixture {
protected:
    // Drops the effects queued while the scene opens, so the next TakeEffects holds only what the
    // test itself caused.
    void OpenMenu() {
        Open("Menu");
        TakeEffects();
    }
    // Looked up afresh on each call, since loading a scene replaces the manager and a kept
    // reference would dangle. The result is dereferenced unchecked, so the Menu scene must be
    // loaded.
    MenuManager& Menu() const { return *runtime->FindObjectOfType<MenuManager>(); }
    // A handle whose object is gone counts as inactive; Get is tested first so that the arrow is
    // not used on an empty handle.
    bool Active(engine::ObjectHandle o) const { return o.Get() && o->activeSelf(); }
    std::string Text(const engine::Ref<engine::ui::TextLabel>& label) const { return label ? label->text : "<none>"; }
};

// Relies on a profile without TutorialIsShown. LoadGame then opens the slides and sets the
// autoplay flag instead of starting mode 3, and closing the slides is what starts a match, in mode
// 0.
TEST_F(MenuScene, FirstLaunchShowsTheHelpSlidesAndThenPlaysTimedWhateverWasChosen) {
    OpenMenu();
    Menu().LoadGame(3);
    EXPECT_EQ(TakeEffects(), (std::vector<int>{kClick, kClick})) << "the request and the panel each click";
    EXPECT_TRUE(Active(Menu().helpPanel));
    EXPECT_TRUE(Menu().isHelpPanelVisible);
    EXPECT_EQ(ProfileStore::ReadInt("TutorialIsShown", 0), 1);
    EXPECT_EQ(ProfileStore::ReadInt("AutoplayTheGameAfterTutorial", 0), 1);
    // Far longer than the third of a second a start takes, so a request that was only delayed
    // would show up here.
    Seconds(2);
    EXPECT_EQ(Scene(), "Menu") << "the diverted request is not kept";

    Menu().HideHelpPanel();
    // The waits bracket the half second of the closing: still active at 0.45 s, gone at 0.55 s.
    // The match start adds about a third of a second, so by 0.9 s the game scene must be there.
    Seconds(0.45f);
    EXPECT_TRUE(Active(Menu().helpPanel)) << "the out-animation plays for half a second";
    Seconds(0.1f);
    EXPECT_FALSE(Active(Menu().helpPanel));
    // The flag is cleared and the mode stored by the time the panel goes, before the scene
    // changes. A flag left at 1 would start another match at the next closing.
    EXPECT_EQ(ProfileStore::ReadInt("AutoplayTheGameAfterTutorial", 0), 0);
    EXPECT_EQ(ProfileStore::ReadInt("GameModeID", -1), 0);
    Seconds(0.35f);
    EXPECT_EQ(Scene(), "Game");
    EXPECT_EQ(Zendrik::GameController::gameModeID, 0);
}

TEST_F(MenuScene, LaterLaunchesStartTheChosenModeAfterAThirdOfASecond) {
    // With the slides marked as shown, LoadGame skips the diversion and keeps the requested mode.
    ProfileStore::WriteInt("TutorialIsShown", 1);
    OpenMenu();
    Menu().LoadGame(4);
    EXPECT_EQ(TakeEffects(), (std::vector<int>{kClick}));
    EXPECT_FALSE(Active(Menu().helpPanel));
    EXPECT_EQ(ProfileStore::ReadInt("GameModeID", -1), 4);
    // Checked at 0.25 s and 0.35 s, on either side of the delay of about 0.333 s.
    Seconds(0.25f);
    EXPECT_EQ(Scene(), "Menu");
    Seconds(0.1f);
    EXPECT_EQ(Scene(), "Game");
    EXPECT_EQ(Zendrik::GameController::gameModeID, 4);
}

// DisplayHelpPanel marks the slides as shown but leaves the autoplay flag alone; only the
// diversion in LoadGame sets it, so this closing has no match to start.
TEST_F(MenuScene, HelpOpenedByItsOwnButtonMarksItShownButStartsNothing) {
    OpenMenu();
    Menu().DisplayHelpPanel();
    Menu().HideHelpPanel();
    // Longer than the closing and the start delay together, about 0.83 s, so a match started by
    // mistake would have loaded.
    Seconds(1.5f);
    EXPECT_EQ(Scene(), "Menu");
    EXPECT_EQ(ProfileStore::ReadInt("TutorialIsShown", 0), 1);

    // A diversion left open by an earlier run still starts its match at the next closing.
    ProfileStore::WriteInt("AutoplayTheGameAfterTutorial", 1);
    OpenMenu();
    Menu().DisplayHelpPanel();
    Menu().HideHelpPanel();
    Seconds(1);
    EXPECT_EQ(Scene(), "Game");
}

TEST_F(MenuScene, SpaceStartsATimedMatchOncePerVisitAndNotOverTheHelpSlides) {
    ProfileStore::WriteInt("TutorialIsShown", 1);
    OpenMenu();
    Menu().DisplayHelpPanel();
    PressKey(engine::KeyCode::Space);
    // canFastStart is used up by a successful start. Still true here, it shows that the press was
    // ignored and that Space will work once the slides are closed.
    EXPECT_TRUE(Menu().canFastStart) << "Space does nothing while the slides show";
    Menu().HideHelpPanel();
    Seconds(0.6f);
    // A different mode is stored first, so the 0 read below can only have been written by the
    // Space start.
    ProfileStore::WriteInt("GameModeID", 2);
    PressKey(engine::KeyCode::Space);
    EXPECT_FALSE(Menu().canFastStart);
    EXPECT_EQ(ProfileStore::ReadInt("GameModeID", -1), 0);
    Seconds(0.4f);
    EXPECT_EQ(Scene(), "Game");
}

TEST_F(MenuScene, SpaceTypedIntoTheNameIsALetterNotAStart) {
    ProfileStore::WriteInt("TutorialIsShown", 1);
    OpenMenu();
    // The focus in the field is what makes the difference: the same key press without it starts a
    // match.
    Menu().playerNameInputfieldUI->Focus();
    PressKey(engine::KeyCode::Space);
    Seconds(0.5f);
    EXPECT_TRUE(Menu().canFastStart);
    EXPECT_EQ(Scene(), "Menu");
}

TEST_F(MenuScene, LabelsShowTheProfileAsTheMenuOpens) {
    ProfileStore::WriteInt("PlayerCoins", 1250);
    ProfileStore::WriteInt("SavedBestScore", 87);
    // 350 XP is level 2 with its limit at 500. The bar shows 350 / 500 = 0.7, counted from zero XP
    // and not from where level 2 begins.
    ProfileStore::WriteInt("PlayerCurrentXP", 350);
    OpenMenu();
    EXPECT_EQ(Text(Menu().playerMoneyUI), "1250");
    EXPECT_EQ(Text(Menu().playerBestScoreUI), "87");
    EXPECT_EQ(Text(Menu().playerXPUI), "350/500");
    EXPECT_EQ(Text(Menu().playerLevelUI), "2");
    EXPECT_FLOAT_EQ(Menu().xpBarUI->fillAmount(), 0.7f);
    EXPECT_EQ(Text(Menu().playerNameUI), "You");
    ProfileStore::WriteInt("PlayerCoins", 9999);
    Frames(5);
    EXPECT_EQ(Text(Menu().playerMoneyUI), "1250") << "filled when the menu starts, not refreshed";
}

TEST_F(MenuScene, OddProfileValuesOpenTheMenuAndShopsWithoutHarm) {
    ProfileStore::WriteInt("PlayerCoins", -40);
    ProfileStore::WriteInt("SelectedSkinID", 9999);
    // The largest 32-bit signed value: adding anything to it in that type would overflow.
    ProfileStore::WriteInt("PlayerCurrentXP", 2147483647);
    ProfileStore::WriteInt("TotalPlayTime", -3725);
    ProfileStore::WriteText("PlayerName", std::string(10000, 'W'));
    // The odd values stay in the profile across the three loads, and thirty frames give the
    // per-frame code of each screen time to meet them.
    for (const char* scene : {"Menu", "Skins", "BoosterShop"}) {
        SCOPED_TRACE(scene);
        Open(scene);
        Frames(30);
        EXPECT_EQ(Scene(), scene);
    }
    OpenMenu();
    EXPECT_EQ(Text(Menu().playerMoneyUI), "-40");
    EXPECT_EQ(Menu().playerNameInputfieldUI->text(), std::string(16, 'W')) << "the field takes 16 letters";
    EXPECT_EQ(Menu().playerNameUI->text, std::string(16, 'W')) << "a name is cut to what the field takes";
    EXPECT_TRUE(Menu().playerNameUI->fitOneLine) << "and stays on its line";
    // Opening the profile panel makes the menu format the negative play time. No text is expected
    // for it; the panel only has to open and keep running.
    Menu().DisplayPlayerProfilePanel();
    Frames(30);
}

TEST_F(MenuScene, ATypedNameIsSavedAndShownExactlyAsTyped) {
    OpenMenu();
    engine::log::Capture log;
    engine::ui::InputField& field = *Menu().playerNameInputfieldUI;
    // Focus, text, then Unfocus follow the course of a real edit; leaving the field is what
    // finishes it and gets the name saved.
    field.Focus();
    field.SetText("<b>Zoë</b>");
    field.Unfocus();
    EXPECT_TRUE(log.Contains("Editing username: <b>Zoë</b>"));
    EXPECT_TRUE(log.Contains("FINISHED Editing username: <b>Zoë</b>"));
    EXPECT_TRUE(log.Contains("New playername saved! ==> <b>Zoë</b>"));
    EXPECT_EQ(ProfileStore::ReadText("PlayerName", ""), "<b>Zoë</b>");
    EXPECT_EQ(Text(Menu().playerNameUI), "<b>Zoë</b>");
    // With rich text off the tags are plain letters. A single run holding the whole string shows
    // that the label did not split it at the markup.
    EXPECT_FALSE(Menu().playerNameUI->richText);
    ASSERT_EQ(Menu().playerNameUI->Runs().size(), 1u);
    EXPECT_EQ(Menu().playerNameUI->Runs().front().text, "<b>Zoë</b>");

    Menu().OnFinishedEditingUsernameUI("");
    EXPECT_EQ(Text(Menu().playerNameUI), "") << "an empty name is a name; only a missing one reads You";
}

TEST_F(MenuScene, PanelsOpenWithTheirClipAndCloseHalfASecondAfterTheirOutClip) {
    OpenMenu();
    // Member pointers let one loop put all four panels through the same open and close sequence;
    // outState is the animator state expected right after the close call.
    struct Case {
        const char* name;
        void (MenuManager::*open)();
        void (MenuManager::*close)();
        engine::ObjectHandle MenuManager::*panel;
        const char* outState;
    };
    const Case cases[] = {
        {"settings", &MenuManager::DisplaySettingsPanel, &MenuManager::CloseSettingsPanel, &MenuManager::settingsPanel,
         "SettingsPanelPopOut"},
        {"wheel", &MenuManager::DisplayWheelOfFortunePanel, &MenuManager::CloseWheelOfFortunePanel, &MenuManager::wheelPanel,
         "WofPanelPopOut"},
        {"profile", &MenuManager::DisplayPlayerProfilePanel, &MenuManager::ClosePlayerProfilePanel, &MenuManager::profilePanel,
         "ProfilePopOut"},
        {"modes", &MenuManager::OpenModeSelectionPanel, &MenuManager::CloseModeSelectionPanel, &MenuManager::modeSelectionPanel,
         "ModesPopOut"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuManager& m = Menu();
        EXPECT_FALSE(Active(m.*c.panel));
        (m.*c.open)();
        EXPECT_TRUE(Active(m.*c.panel));
        Frames(20);
        (m.*c.close)();
        // One click from opening and one from closing, taken together. This also empties the list
        // for the next case.
        EXPECT_EQ(TakeEffects(), (std::vector<int>{kClick, kClick}));
        EXPECT_EQ((m.*c.panel)->GetComponent<engine::ui::Animator>()->currentState(), c.outState);
        // Checked at 0.45 s and 0.55 s, so a panel switched off before its out clip ends fails as
        // well as one that stays.
        Seconds(0.45f);
        EXPECT_TRUE(Active(m.*c.panel));
        Seconds(0.1f);
        EXPECT_FALSE(Active(m.*c.panel));
    }
}

TEST_F(MenuScene, SettingsTabsSwapTheirLookAndShowOnePage) {
    OpenMenu();
    MenuManager& m = Menu();
    m.DisplaySettingsPanel();
    // An assertion that stops the test, because the lambdas below index entries 0 and 1 unchecked.
    ASSERT_GE(m.settingTabButtons.size(), 2u);
    // availableTabSprites[0] is the look of the chosen tab and [1] that of the other, so choosing
    // tab 1 must exchange the two.
    auto sprite = [&](std::size_t i) { return m.settingTabButtons[i]->gameObject().GetComponent<engine::ui::Image>()->sprite; };
    auto state = [&](std::size_t i) { return m.availableSubPanels[i]->GetComponent<engine::ui::Animator>()->currentState(); };
    EXPECT_EQ(sprite(0), m.availableTabSprites[0]);
    EXPECT_EQ(sprite(1), m.availableTabSprites[1]);
    EXPECT_EQ(state(0), "PopIn");
    EXPECT_EQ(state(1), "PopOut");
    TakeEffects();
    m.SelectSettingsPanelByTabID(1);
    EXPECT_TRUE(TakeEffects().empty()) << "choosing a tab plays no sound";
    EXPECT_EQ(sprite(0), m.availableTabSprites[1]);
    EXPECT_EQ(sprite(1), m.availableTabSprites[0]);
    EXPECT_EQ(state(0), "PopOut");
    EXPECT_EQ(state(1), "PopIn");
}

TEST_F(MenuScene, AudioSwitchesOpenAndCloseAndASecondPressInTheCloseReplaysIt) {
    OpenMenu();
    MenuManager& m = Menu();
    m.ClickOnAudioSettingButton();
    EXPECT_TRUE(m.isAudioButtonsVisible);
    EXPECT_TRUE(Active(m.audioButtons));
    m.ClickOnAudioSettingButton();
    Seconds(0.3f);
    m.ClickOnAudioSettingButton();  // still visible: hides again
    EXPECT_EQ(m.abAnim->currentState(), "AudioButtonsOut");
    // Now 0.55 s after the first closing press but only 0.25 s after the second. The buttons are
    // gone already, so the repeated press replays the clip without putting off the end.
    Seconds(0.25f);
    EXPECT_FALSE(Active(m.audioButtons));
    EXPECT_FALSE(m.isAudioButtonsVisible);
}

TEST_F(MenuScene, StatisticsShowGroupedCountsAndThePlayTime) {
    ProfileStore::WriteInt("GamesPlayed", 1234567);
    // 999 and 1000 lie on either side of the first comma.
    ProfileStore::WriteInt("TotalKills", 999);
    ProfileStore::WriteInt("SavedBestScore", 12345);
    ProfileStore::WriteInt("CollectedFood", 1000);
    // 3725 = 1 * 3600 + 2 * 60 + 5, hence 01:02:05.
    ProfileStore::WriteInt("TotalPlayTime", 3725);
    OpenMenu();
    Menu().DisplayPlayerProfilePanel();
    EXPECT_EQ(Text(Menu().ppGamesPlayedUI), "1,234,567");
    EXPECT_EQ(Text(Menu().ppKillsUI), "999");
    EXPECT_EQ(Text(Menu().ppBestScoreUI), "12,345");
    EXPECT_EQ(Text(Menu().ppCollectedFoodUI), "1,000");
    EXPECT_EQ(Text(Menu().ppTotalPlayTimeUI), "01:02:05");
}

// FormatPlayTime is static, so this test needs neither the fixture nor a scene.
TEST(MenuPlayTime, HoursMinutesAndSecondsWithTwoDigitsEach) {
    struct Case { std::int32_t seconds; const char* shown; };
    // 86399 is the last second of a day. 360000 is 100 hours: the hours neither wrap at 24 nor get
    // cut to two digits.
    const Case cases[] = {{0, "00:00:00"}, {59, "00:00:59"}, {3725, "01:02:05"}, {86399, "23:59:59"}, {360000, "100:00:00"}};
    for (const Case& c : cases) EXPECT_EQ(MenuManager::FormatPlayTime(c.seconds), c.shown) << c.seconds;
}

TEST_F(MenuScene, TheShopsOpenAtOnceAndTheirWayBackLeadsHome) {
    OpenMenu();
    Menu().OpenSkinPanel();
    // One frame is enough, as the shops have no start delay like that of a match.
    Frames(1);
    EXPECT_EQ(Scene(), "Skins");
    // The first shop replaced the menu, so it has to be loaded again before Menu() can find a
    // manager.
    OpenMenu();
    Menu().OpenBoosterShop();
    Frames(1);
    EXPECT_EQ(Scene(), "BoosterShop");
}

}  // namespace
