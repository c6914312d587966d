// The replay on the game-over panel, in the real match scene drawn by a frame builder: offered
// after a death, played at its pace with the panel and the heads-up display out of the way,
// skipped by a tap, a click, Escape or the pad, and the panel back exactly as it was, with
// nothing saved again. A run without drawing (headless) offers none.
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/application.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/render/frame_builder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "progression/gameover_panel.hpp"
#include "progression/match_replay.hpp"
#include "support/match_fixture.hpp"

using Zendrik::GameController;
using Zendrik::GameoverPanel;
using Zendrik::MatchReplay;
using Zendrik::ProfileStore;

namespace {

constexpr std::int32_t kPad = engine::ScriptedInput::kPadId;

class MatchReplayFlow : public testing_support::MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        engine::Screen::SetSize(1280, 720);
        engine::Input::State().pads().OnConnected(kPad);
    }
    void TearDown() override {
        engine::Input::State().pads().OnDisconnected(kPad);
        MatchFixture::TearDown();
    }

    /// Frames as a window run has them: each one drawn (or not, as a headless run).
    void Run(int n, bool drawn = true) {
        for (int i = 0; i < n; ++i) {
            runtime->Frame(testing_support::kFrame);
            if (drawn) builder.Build(*runtime);
            engine::Input::State().EndFrame();
        }
    }
    /// A match in mode 0 that the player loses after `seconds`, up to its game-over panel.
    void DieAfter(float seconds, bool drawn = true) {
        StartMatch(0);
        Run(static_cast<int>(seconds * 60), drawn);
        ASSERT_NE(Player(), nullptr);
        Player()->Die();
        for (int i = 0; i < 600 && !PanelShown(); ++i) Run(1, drawn);
        ASSERT_TRUE(PanelShown());
        Run(10, drawn);
    }
    bool PanelShown() const {
        engine::GameObject* panel = runtime->Find("GameoverPanel");
        return panel && panel->activeInHierarchy();
    }
    MatchReplay& Replay() const { return *MatchReplay::instance; }
    /// The object by that name, shown or not.
    engine::GameObject& Named(const char* name) const {
        engine::GameObject* found = nullptr;
        runtime->ForEachObject([&](engine::GameObject& o) {
            if (!found && o.name == name) found = &o;
        });
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    bool Shown(const char* name) const { return Named(name).activeInHierarchy(); }
    engine::WorldRecording& Recording() const { return runtime->worldRecording(); }

    /// Everything a player could see of the panel, and the saved profile.
    std::string PanelAndProfile() const {
        std::ostringstream out;
        const GameoverPanel& p = *GameoverPanel::instance;
        for (const auto* label : {&p.rankUI, &p.scoreUI, &p.currentLevelUI, &p.xpUI, &p.prizeCoinUI, &p.causeUI})
            out << label->Get()->text << '|';
        out << p.xpBarUI->fillAmount() << '|' << Shown("PlayAgainButton") << Shown("MenuButton") << Shown("ReplayButton") << '|'
            << Named("Window").GetComponent<engine::ui::UiRect>()->sizeDelta.y << '\n';
        ProfileStore::PrintAll(out);
        return out.str();
    }
    void PressReplay() {
        engine::ui::Button* button = Named("ReplayButton").GetComponent<engine::ui::Button>();
        ASSERT_TRUE(button->Press());
    }
    /// The panel is up and working, the replay's layer gone, the heads-up display as before.
    void ExpectPanelBack() const {
        EXPECT_FALSE(Replay().playing());
        EXPECT_FALSE(Recording().playing());
        const auto* group = Named("GameoverPanel").GetComponent<engine::ui::CanvasGroup>();
        EXPECT_EQ(group->alpha, 1);
        EXPECT_TRUE(group->interactable);
        EXPECT_TRUE(group->blocksRaycasts);
        EXPECT_FALSE(Shown("ReplayLayer"));
        const auto* hud = GameController::instance->mainCanvas->GetComponent<engine::ui::CanvasGroup>();
        EXPECT_EQ(hud->alpha, 1);
        EXPECT_TRUE(hud->blocksRaycasts);
    }

    engine::FrameBuilder builder;
};

}  // namespace

TEST_F(MatchReplayFlow, PlaysTheEndAtItsPaceAndLeavesPanelAndProfileAsTheyWere) {
    const struct {
        float secondsPlayed;
        double keptSeconds;  // of the match before the death, and half a second after it
    } cases[] = {{8, 5.5}, {1.5, 2.0}};  // a short match replays what there is
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsPlayed);
        DieAfter(c.secondsPlayed);
        ASSERT_TRUE(Replay().offered());
        EXPECT_TRUE(Shown("ReplayButton"));
        EXPECT_NEAR(Recording().Length(), c.keptSeconds, 0.05);
        const std::string before = PanelAndProfile();

        for (int round = 0; round < 2; ++round) {  // and once more: nothing changes either time
            PressReplay();
            EXPECT_TRUE(Replay().playing());
            EXPECT_TRUE(Shown("ReplayLayer"));
            EXPECT_EQ(Named("GameoverPanel").GetComponent<engine::ui::CanvasGroup>()->alpha, 0);
            EXPECT_EQ(GameController::instance->mainCanvas->GetComponent<engine::ui::CanvasGroup>()->alpha, 0);
            int frames = 0;
            while (Replay().playing() && frames < 3000) {
                Run(1);
                ++frames;
            }
            // The frame that starts it shows the start; the end comes after length / 0.4 real seconds.
            EXPECT_NEAR(frames, Recording().Length() / MatchReplay::kRate * 60 + 2, 2);
            ExpectPanelBack();
            Run(5);
            EXPECT_EQ(PanelAndProfile(), before);
        }
    }
}

TEST_F(MatchReplayFlow, ATapAClickEscapeOrThePadSkipsIt) {
    using Input = std::function<void(bool)>;
    auto& in = engine::Input::State();
    const struct {
        const char* name;
        Input press;
    } cases[] = {
        {"Escape", [&](bool down) { in.OnKey(engine::KeyCode::Escape, down); }},
        {"pad B", [&](bool down) { in.pads().OnButton(kPad, engine::PadButton::B, down); }},
        {"pad A", [&](bool down) { in.pads().OnButton(kPad, engine::PadButton::A, down); }},
        {"tap", [&](bool down) {
             in.OnPointerMove({753, 145});  // over the panel's MENU button, hidden under the replay
             in.OnPointerButton(0, down);
         }},
    };
    DieAfter(3);
    const std::string before = PanelAndProfile();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PressReplay();
        Run(30);
        ASSERT_TRUE(Replay().playing());
        c.press(true);
        Run(1);
        c.press(false);
        Run(1);
        ExpectPanelBack();
        // The press that skipped reached nothing on the panel under it.
        EXPECT_TRUE(PanelShown());
        EXPECT_EQ(PanelAndProfile(), before);
    }
}

TEST_F(MatchReplayFlow, TheKeysReachReplayAndTheKeyThatPressesItDoesNotSkipIt) {
    DieAfter(3);
    auto& in = engine::Input::State();
    auto key = [&](engine::KeyCode k) {
        in.OnKey(k, true);
        Run(1);
        in.OnKey(k, false);
        Run(1);
    };
    key(engine::KeyCode::UpArrow);  // shows the focus where it starts: PLAY AGAIN
    key(engine::KeyCode::UpArrow);  // the row above it
    engine::ui::FocusNavigation& focus = engine::ui::EventSystem::Current()->focus();
    ASSERT_NE(focus.focused(), nullptr);
    EXPECT_EQ(focus.focused()->name, "ReplayButton");
    key(engine::KeyCode::Return);
    EXPECT_TRUE(Replay().playing());
    Run(10);
    EXPECT_TRUE(Replay().playing());
    key(engine::KeyCode::Escape);
    ExpectPanelBack();
    EXPECT_TRUE(PanelShown());
}

TEST_F(MatchReplayFlow, TheClocksEndIsOfferedWithItsSlowedFinish) {
    StartMatch(0);
    Run(8 * 60);
    GameController::instance->remainingGameTime = 0.01f;
    for (int i = 0; i < 1200 && !PanelShown(); ++i) Run(1);  // the finish runs at a tenth of the pace
    ASSERT_TRUE(PanelShown());
    Run(10);
    ASSERT_TRUE(Replay().offered());
    EXPECT_NEAR(Recording().Length(), MatchReplay::kKeptSeconds, 0.05);
    const std::string before = PanelAndProfile();
    PressReplay();
    for (int i = 0; i < 3000 && Replay().playing(); ++i) Run(1);
    ExpectPanelBack();
    EXPECT_EQ(PanelAndProfile(), before);
}

TEST_F(MatchReplayFlow, ARunThatDrawsNothingOffersNoReplay) {
    DieAfter(3, false);
    EXPECT_FALSE(Replay().offered());
    EXPECT_FALSE(Shown("ReplayButton"));
    EXPECT_EQ(Named("Window").GetComponent<engine::ui::UiRect>()->sizeDelta.y, 720);
    EXPECT_FALSE(Replay().Play());
    EXPECT_EQ(Recording().MemoryBytes(), 0u);
}
