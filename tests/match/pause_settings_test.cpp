// The settings opened from the pause panel: they change the profile at once, the match stays
// paused under them and resumes exactly where it was, and keys and a pad work them as they work
// the pause panel.
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "audio/music_player.hpp"
#include "content/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/render/tiled_renderer.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "match/pause_controller.hpp"
#include "menu/settings_palette.hpp"
#include "menu/settings_panel.hpp"
#include "menu/settings_player_outline.hpp"
#include "menu/settings_player.hpp"
#include "support/match_fixture.hpp"
#include "support/match_state.hpp"

namespace {

using engine::KeyCode;
using engine::PadButton;
using Zendrik::GameController;
using Zendrik::PauseController;
using Zendrik::PlayerSettings;
using State = PauseController::State;

constexpr int kLead = 150;  // the loading overlay has gone and the match runs
constexpr std::int32_t kPad = 7;

// Fixture for a paused match with the settings over it. Keys and the pad go through the real input
// state, while Click raises a button's event directly, so tests can reach a button without moving
// the focus.
class PauseSettingsTest : public testing_support::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        engine::Screen::SetSize(1280, 720);
    }
    void TearDown() override {
        // Runs after each test, whether or not it plugged the pad in, because the input state
        // outlives the match.
        engine::Input::State().pads().OnDisconnected(kPad);
        MatchFixture::TearDown();
        engine::ui::TextLabel::textScale = 1;  // the text size setting's, shared by every label
    }
    // The key is down for one frame and up for one, so a repeated Press is seen as a new one.
    void Press(KeyCode key) {
        engine::Input::State().OnKey(key, true);
        Frames(1);
        engine::Input::State().OnKey(key, false);
        Frames(1);
    }
    void Tap(PadButton b) {
        engine::Input::State().pads().OnButton(kPad, b, true);
        Frames(1);
        engine::Input::State().pads().OnButton(kPad, b, false);
        Frames(1);
    }
    PauseController& Pause() const { return *PauseController::instance; }
    /// A paused match, one frame after the pause took hold.
    void PausedMatch() {
        StartMatch(0);
        Frames(kLead);
        // Done by hand instead of with Press, so that the pause can be checked between the two
        // frames. The match has then run kLead + 1 frames, a number the resume test counts on.
        engine::Input::State().OnKey(KeyCode::Escape, true);
        Frames(1);
        engine::Input::State().OnKey(KeyCode::Escape, false);
        ASSERT_NE(PauseController::instance, nullptr);
        ASSERT_EQ(Pause().state(), State::Paused);
        Frames(1);  // a pellet flying to a head catches up with the last frame played
    }
    /// The object at `path` ("SettingsPanel/Window/SubPanel0/Row0/More") under the pause overlay.
    engine::GameObject* At(const std::string& path) const {
        engine::GameObject* o = runtime->Find("PauseOverlay");
        std::size_t from = 0;
        // Walks down one name at a time: "Panel/SettingsButton" looks up Panel, then
        // SettingsButton below it. A name that is not found ends the walk with null.
        while (o && from <= path.size()) {
            const std::size_t to = path.find('/', from);
            o = o->transform().Find(path.substr(from, to == std::string::npos ? std::string::npos : to - from));
            // Leaving here matters: npos + 1 wraps to 0, and the walk would start over from the
            // first name.
            if (to == std::string::npos) break;
            from = to + 1;
        }
        return o;
    }
    void Click(const std::string& path) {
        engine::GameObject* o = At(path);
        ASSERT_NE(o, nullptr) << path;
        // A button on a hidden tab cannot be clicked, so tests must open Tab1 before they use the
        // rows of SubPanel1.
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        o->GetComponent<engine::ui::Button>()->onClick.Raise();
        Frames(1);
    }
    static engine::ui::FocusNavigation& Focus() { return engine::ui::EventSystem::Current()->focus(); }
    // Gives a name only while the focus ring is visible; a focused object without its ring counts
    // as none.
    std::string Focused() const {
        const engine::GameObject* o = Focus().focused();
        return Focus().ringVisible() && o ? o->name : std::string("(none)");
    }
    /// Where everything of the match stands, and its clocks.
    std::vector<float> MatchState() const { return testing_support::MatchState(*runtime); }
};

// Plays the same match twice, once straight through and once with a pause, and compares the two
// end states value by value. This rests on two matches started alike running alike.
TEST_F(PauseSettingsTest, ChangesAreKeptAndTheMatchResumesExactlyWhereItWas) {
    constexpr int kAfter = 240;
    StartMatch(0);
    // 150 + 1 + 240 frames. The extra one is the frame in which the other match takes the Escape
    // key, so both play equally long.
    Frames(kLead + 1 + kAfter);  // the twin never paused
    const std::vector<float> twin = MatchState();
    Zendrik::ProfileStore::UseInMemoryOnly();

    PausedMatch();
    const std::vector<float> paused = MatchState();
    const int music = PlayerSettings::MusicVolume();
    Click("Panel/SettingsButton");
    ASSERT_TRUE(Pause().SettingsOpen());
    Click("SettingsPanel/Window/SubPanel0/Row0/Less");
    ASSERT_NE(Zendrik::MusicPlayer::instance, nullptr);
    ASSERT_NE(Zendrik::MusicPlayer::instance->musicSource(), nullptr);
    EXPECT_FLOAT_EQ(Zendrik::MusicPlayer::instance->musicSource()->volume(), PlayerSettings::MusicGain())
        << "the music turns down at once";
    // A missing entry reads as 1, so the switch must store the opposite of what is read here, 1 -
    // sound.
    const int sound = Zendrik::ProfileStore::ReadInt("SoundState", 1);
    Click("SettingsPanel/Window/SoundButton");  // the mute switch beside the volumes
    Click("SettingsPanel/Window/Tab1");
    Click("SettingsPanel/Window/SubPanel1/Row1/Value");
    // Two seconds under the settings, so that anything still moving would show up in the
    // comparison with the paused state.
    Frames(120);
    EXPECT_EQ(Pause().state(), State::Paused);
    Click("SettingsPanel/Window/CloseButton");
    EXPECT_FALSE(Pause().SettingsOpen());
    EXPECT_TRUE(At("Panel")->activeInHierarchy()) << "back on the pause panel";

    // The default of -1 makes a setting that was never stored fail instead of passing by chance.
    EXPECT_EQ(Zendrik::ProfileStore::ReadInt("MusicVolume", -1), music - Zendrik::SettingsPanel::kVolumeStep);
    EXPECT_EQ(Zendrik::ProfileStore::ReadInt("ReducedMotion", -1), 1);
    EXPECT_EQ(Zendrik::ProfileStore::ReadInt("SoundState", -1), 1 - sound);
    EXPECT_EQ(Pause().state(), State::Paused);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(MatchState(), paused) << "nothing of the match moved under the settings";

    Press(KeyCode::Return);  // resume: the countdown, then play
    // One frame at a time, to stop on the first frame in which the match runs again. Overshooting
    // would add frames that the twin did not play. The limit of 400 keeps a stuck countdown from
    // hanging the test.
    for (int i = 0; i < 400 && Pause().state() != State::Running; ++i) Frames(1);
    ASSERT_EQ(Pause().state(), State::Running);
    // Also shows that the frame which ends the countdown does not yet move the match.
    EXPECT_EQ(MatchState(), paused) << "the countdown is part of the pause";
    Frames(kAfter);
    EXPECT_EQ(MatchState(), twin) << "the match went on as if it had never stopped";
}

TEST_F(PauseSettingsTest, KeysOpenAndCloseTheSettingsAndTheFocusComesBackToResume) {
    PausedMatch();
    Press(KeyCode::DownArrow);  // the first push shows the focus where it starts
    ASSERT_EQ(Focused(), PauseController::kResumeButtonName);
    Press(KeyCode::DownArrow);
    ASSERT_EQ(Focused(), "SettingsButton");
    Press(KeyCode::Return);
    ASSERT_TRUE(Pause().SettingsOpen());
    EXPECT_EQ(Pause().state(), State::Paused) << "Return pressed Settings, it did not resume";
    // The focus must move among the settings' own controls now, although the pause panel is still
    // there beneath them.
    Press(KeyCode::DownArrow);
    EXPECT_NE(Focused(), "(none)");
    EXPECT_NE(Focus().focused()->name, "SettingsButton") << "the pause panel is out of reach under the settings";

    Press(KeyCode::Escape);
    EXPECT_FALSE(Pause().SettingsOpen());
    EXPECT_EQ(Pause().state(), State::Paused) << "Escape closed the settings; it did not resume";
    // The focus returns to Resume, not to the Settings button that opened the panel, so the next
    // Return resumes.
    EXPECT_EQ(Focused(), PauseController::kResumeButtonName);
    Press(KeyCode::Return);
    EXPECT_EQ(Pause().state(), State::CountingDown);
}

TEST_F(PauseSettingsTest, APadOpensThemWithAAndLeavesThemWithBOrStart) {
    PausedMatch();
    engine::Input::State().pads().OnConnected(kPad);
    for (PadButton leave : {PadButton::B, PadButton::Start}) {
        Tap(PadButton::DpadDown);
        // In the first round one push only shows the ring on Resume and a second reaches Settings.
        // In the second round the ring is already on Resume, so one push is enough and another
        // would go past it.
        if (Focused() != "SettingsButton") Tap(PadButton::DpadDown);
        ASSERT_EQ(Focused(), "SettingsButton");
        Tap(PadButton::A);
        ASSERT_TRUE(Pause().SettingsOpen());
        // Start resumes from the bare pause panel; with the settings open it may only close them,
        // as B does.
        Tap(leave);
        EXPECT_FALSE(Pause().SettingsOpen()) << static_cast<int>(leave);
        EXPECT_EQ(Pause().state(), State::Paused) << static_cast<int>(leave);
        EXPECT_EQ(Focused(), PauseController::kResumeButtonName) << static_cast<int>(leave);
    }
}

TEST_F(PauseSettingsTest, WaitingForTheBoostKeyTakesTheKeysFromThePauseAndTheFocus) {
    PausedMatch();
    Press(KeyCode::DownArrow);
    Press(KeyCode::DownArrow);
    Press(KeyCode::Return);  // Settings, by keys: the focus is shown
    ASSERT_TRUE(Pause().SettingsOpen());
    Click("SettingsPanel/Window/SubPanel0/Row2/Value");
    ASSERT_TRUE(Zendrik::SettingsPanel::isWaitingForKey);
    // Up would normally move the focus. Remembering the focused object here shows whether the key
    // went to the binding alone.
    const engine::GameObject* before = Focus().focused();
    Press(KeyCode::UpArrow);
    EXPECT_EQ(PlayerSettings::BoostKey(), static_cast<int>(KeyCode::UpArrow));
    EXPECT_EQ(Focus().focused(), before) << "the new boost key moved the focus too";

    Click("SettingsPanel/Window/SubPanel0/Row2/Value");
    // Escape can end the wait, close the settings or resume. One press may do only the innermost
    // of these, so the settings stay open and the match stays paused.
    Press(KeyCode::Escape);  // keeps the key, and only ends the wait
    EXPECT_FALSE(Zendrik::SettingsPanel::isWaitingForKey);
    EXPECT_EQ(PlayerSettings::BoostKey(), static_cast<int>(KeyCode::UpArrow));
    EXPECT_TRUE(Pause().SettingsOpen());
    EXPECT_EQ(Pause().state(), State::Paused);
}

TEST_F(PauseSettingsTest, DisplayChangesShowInTheMatchAtOnce) {
    PausedMatch();
    // The test needs colour-safe off at the start, as the switch is toggled and not set.
    ASSERT_FALSE(PlayerSettings::ColourSafe());
    EXPECT_EQ(runtime->FindObjectOfType<Zendrik::PlayerOutlineController>(), nullptr);
    Click("Panel/SettingsButton");
    Click("SettingsPanel/Window/Tab1");
    Click("SettingsPanel/Window/SubPanel1/Row0/More");  // text size: large
    // The scale is shared by all labels, which is why TearDown puts it back to 1.
    EXPECT_FLOAT_EQ(engine::ui::TextLabel::textScale, PlayerSettings::TextScaleFor(1));
    Click("SettingsPanel/Window/SubPanel1/Row2/Value");  // colour-safe: on
    ASSERT_TRUE(PlayerSettings::ColourSafe());

    // The component is kept and asked again after the switch goes off, so its texture must be
    // swapped in place.
    const auto* band = runtime->Find("Border-Top-Glow")->GetComponent<engine::TiledRenderer>();
    EXPECT_EQ(band->material().texture, content::SpriteNamed("field/border_safe"));
    engine::GameObject* field = runtime->Find("Minimap")->transform().Find("Field");
    EXPECT_EQ(field->transform().Find("Edge-0")->GetComponent<engine::ui::Image>()->color, Zendrik::palette::MapEdge());
    EXPECT_EQ(field->transform().Find("Player")->GetComponent<engine::ui::Image>()->color, Zendrik::palette::MapPlayer());
    const auto* outline = runtime->FindObjectOfType<Zendrik::PlayerOutlineController>();
    // There was none before the switch went on, so the outline controller was added to a match
    // already under way.
    ASSERT_NE(outline, nullptr);
    EXPECT_GT(outline->OutlinedSegments(), 0) << "the player's snake stands out while still paused";

    Click("SettingsPanel/Window/SubPanel1/Row2/Value");  // and off again
    EXPECT_EQ(band->material().texture, content::SpriteNamed("field/border"));
    // The controller stays after the switch goes off; after one more frame it has no segments
    // outlined.
    Frames(1);
    EXPECT_EQ(outline->OutlinedSegments(), 0);
}

TEST_F(PauseSettingsTest, ResumingAnotherWayClosesThem) {
    PausedMatch();
    Click("Panel/SettingsButton");
    ASSERT_TRUE(Pause().SettingsOpen());
    // Resuming with the settings open must close them in the same call, since no frame is stepped
    // before the checks.
    Pause().TogglePause();  // the touch button's call
    EXPECT_EQ(Pause().state(), State::CountingDown);
    EXPECT_FALSE(Pause().SettingsOpen());
    // The match is counting down by now, so the request to open has to be ignored.
    Pause().OpenSettings();
    EXPECT_FALSE(Pause().SettingsOpen()) << "settings open only over the pause panel";
}

}  // namespace
