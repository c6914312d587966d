// Pausing a match: nothing of it moves while paused, a resume (after its countdown) goes on
// exactly as an unpaused twin of the match does, focus loss pauses, and the panel's Restart and
// Menu leave the match the way the game-over panel does.
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text_label.hpp"
#include "match/pause_controller.hpp"
#include "support/match_fixture.hpp"
#include "support/match_state.hpp"

namespace {

using engine::KeyCode;
using Zendrik::GameController;
using Zendrik::PauseController;
using State = PauseController::State;

// The loading overlay has gone by then and the match runs.
constexpr int kLead = 150;

class PauseTest : public testing_support::MatchFixture {
protected:
    void TearDown() override {
        engine::Application::SetFocused(true);
        engine::Application::SetMobilePlatform(false);
        MatchFixture::TearDown();
    }
    void Press(KeyCode key) {
        engine::Input::State().OnKey(key, true);
        Frames(1);
        engine::Input::State().OnKey(key, false);
    }
    PauseController& Pause() const {
        EXPECT_NE(PauseController::instance, nullptr);
        return *PauseController::instance;
    }
    std::string ClockText() const {
        engine::GameObject* label = GameController::instance->ingameTimerUI.Get();
        return label ? label->GetComponent<engine::ui::TextLabel>()->text : std::string();
    }
    /// Where everything of the match stands, and its clocks.
    std::vector<float> MatchState() const { return testing_support::MatchState(*runtime); }
    /// The first paused frame: a pellet flying to a head catches up with where the head went
    /// in the last frame played, as it would have on the next frame anyway.
    void SettleFollowers() { Frames(1); }
    void Click(const char* buttonName) {
        engine::GameObject* o = runtime->Find(buttonName);
        ASSERT_NE(o, nullptr) << buttonName;
        o->GetComponent<engine::ui::Button>()->onClick.Raise();
        Frames(1);
    }
    /// Frames until the countdown is over; the numbers it showed, one per change.
    std::vector<int> RunCountdown() {
        std::vector<int> shown;
        for (int i = 0; i < 400 && Pause().state() == State::CountingDown; ++i) {
            const int n = Pause().CountdownNumber();
            if (shown.empty() || shown.back() != n) shown.push_back(n);
            Frames(1);
        }
        return shown;
    }
};

class PauseTwinTest : public PauseTest, public testing::WithParamInterface<int> {};

TEST_P(PauseTwinTest, NothingMovesWhilePausedAndAResumeGoesOnAsIfItNeverStopped) {
    const int mode = GetParam();
    constexpr int kAfter = 240;
    StartMatch(mode);
    Frames(kLead + kAfter);
    const std::vector<float> twin = MatchState();
    const std::string twinClock = ClockText();

    StartMatch(mode);
    Frames(kLead - 1);
    EXPECT_EQ(runtime->Find("PauseOverlay"), nullptr) << "built before the first pause";
    Press(KeyCode::Escape);  // the press's own frame plays whole
    ASSERT_EQ(Pause().state(), State::Paused);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    SettleFollowers();
    const std::vector<float> paused = MatchState();
    const std::string pausedClock = ClockText();

    // Boost held and time passing: still nothing of the match may change.
    engine::Input::State().OnPointerButton(0, true);
    Frames(300);
    engine::Input::State().OnPointerButton(0, false);
    Frames(1);
    EXPECT_EQ(MatchState(), paused);
    EXPECT_EQ(ClockText(), pausedClock);

    Press(KeyCode::Return);
    EXPECT_EQ(RunCountdown(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(Pause().state(), State::Running);
    EXPECT_EQ(MatchState(), paused) << "the countdown is part of the pause";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    Frames(kAfter);
    EXPECT_EQ(MatchState(), twin);
    EXPECT_EQ(ClockText(), twinClock);
}

INSTANTIATE_TEST_SUITE_P(CountdownAndCountUp, PauseTwinTest, testing::Values(0, 1));

TEST_F(PauseTest, PlayTimeCountsOnlyPlayedSeconds) {
    StartMatch(0);
    Frames(kLead);
    GameController::remainingGameTime = 2;
    Press(KeyCode::P);
    Frames(600);  // ten seconds away
    Press(KeyCode::Escape);
    RunCountdown();
    Frames(600);  // the clock runs out, the slowed finish, the panel
    ASSERT_TRUE(GameController::isGameFinished);
    // About 4.5 played seconds (the lead and the last two); the pause would have made it 14.
    EXPECT_EQ(Zendrik::ProfileStore::ReadInt("TotalPlayTime", -1), 4);
}

TEST_F(PauseTest, KeepsTheTimeScaleTheMatchHad) {
    StartMatch(1);
    Frames(kLead);
    engine::Time::SetTimeScale(0.5f);
    Pause().TogglePause();
    Frames(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    Pause().TogglePause();
    RunCountdown();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
}

TEST_F(PauseTest, NoPauseBeforeTheStartOrOnceTheMatchIsEnding) {
    StartMatch(0);
    Frames(10);  // the loading overlay still covers the field
    Press(KeyCode::Escape);
    EXPECT_EQ(Pause().state(), State::Running);

    Frames(kLead);
    GameController::remainingGameTime = 0.01f;
    Pause().Pause();  // the clock runs out later in this same frame: the slowed finish wins
    Frames(1);
    ASSERT_TRUE(GameController::isGameFinished);
    EXPECT_EQ(Pause().state(), State::Running);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    Press(KeyCode::Escape);
    EXPECT_EQ(Pause().state(), State::Running);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    Frames(400);  // on the game-over panel, where Esc is the panel's way back to the menu
    EXPECT_EQ(Pause().state(), State::Running);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    Press(KeyCode::Escape);
    Frames(2);
    EXPECT_EQ(runtime->activeSceneName(), "Menu");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PauseTest, LosingFocusPausesAndStopsACountdown) {
    StartMatch(1);
    Frames(kLead);
    // Lost and back before the next frame (a phone's app runs no frames while away).
    engine::Application::SetFocused(false);
    engine::Application::SetFocused(true);
    Frames(1);
    ASSERT_EQ(Pause().state(), State::Paused);
    SettleFollowers();
    const std::vector<float> paused = MatchState();

    Press(KeyCode::Space);
    ASSERT_EQ(Pause().state(), State::CountingDown);
    Frames(30);
    engine::Application::SetFocused(false);
    Frames(120);
    EXPECT_EQ(Pause().state(), State::Paused) << "a countdown nobody watches must not end the pause";
    EXPECT_EQ(MatchState(), paused);

    engine::Application::SetFocused(true);
    Click("ResumeButton");
    RunCountdown();
    Frames(2);
    EXPECT_NE(MatchState(), paused);
}

TEST_F(PauseTest, RestartStartsANewMatchAndMenuLeavesWithoutCountingTheMatchAsPlayed) {
    StartMatch(0);
    Frames(kLead);
    Press(KeyCode::Escape);
    Click("RestartButton");
    EXPECT_EQ(runtime->activeSceneName(), "Game");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Pause().state(), State::Running);
    EXPECT_EQ(Zendrik::ProfileStore::ReadInt("GamesPlayed", 0), 2);  // a restart is a new game


    StartMatch(0);  // the same seed: a match known to last
    Frames(kLead);
    Press(KeyCode::Escape);
    Click("LeaveButton");
    EXPECT_EQ(runtime->activeSceneName(), "Menu");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(PauseController::instance, nullptr);
    // Only finished matches add their time and their food; the game was counted when it began.
    EXPECT_EQ(Zendrik::ProfileStore::ReadInt("TotalPlayTime", 0), 0);
    EXPECT_EQ(Zendrik::ProfileStore::ReadInt("CollectedFood", 0), 0);
    EXPECT_EQ(Zendrik::ProfileStore::ReadInt("GamesPlayed", 0), 3);
}

TEST_F(PauseTest, TheTouchButtonPauses) {
    engine::Application::SetMobilePlatform(true);
    StartMatch(0);
    Frames(kLead);
    Click("PauseButton");
    EXPECT_EQ(Pause().state(), State::Paused);
}

}  // namespace
