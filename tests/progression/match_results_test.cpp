// A whole seeded match played by the autopilot, ended by the clock: what the panel shows and what
// reaches the profile must be exactly the rewards of the final place and score.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/run_objects.hpp"
#include "content/scenes.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "match/game_controller.hpp"
#include "profile/profile_store.hpp"
#include "progression/gameover_panel.hpp"

using Zendrik::GameController;
using Zendrik::ProfileStore;

namespace {

class ShortTimedMatch : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        ProfileStore::UseInMemoryOnly();
        engine::Input::State().ReleaseAll();
        savedMatchTime_ = GameController::totalGameTime;
        GameController::totalGameTime = 12;
    }
    void TearDown() override {
        runtime_.reset();
        GameController::totalGameTime = savedMatchTime_;
        engine::log::SetStderrEnabled(true);
    }
    std::unique_ptr<engine::Runtime> runtime_;

private:
    float savedMatchTime_ = 0;
};

}  // namespace

TEST_F(ShortTimedMatch, EndsOnThePanelWithTheRewardsOfTheFinalPlaceAndScore) {
    for (std::uint64_t seed : {1u, 7u}) {
        SCOPED_TRACE(seed);
        ProfileStore::UseInMemoryOnly();
        ProfileStore::WriteInt("PlayerCoins", 25);
        ProfileStore::WriteInt("PlayerCurrentXP", 180);
        engine::Random::Seed(seed);
        runtime_ = std::make_unique<engine::Runtime>();
        content::LaunchSettings settings;
        settings.matchMode = 0;
        settings.autopilot = true;
        content::RegisterScenes(*runtime_, settings);
        content::EnsureRunObjects(*runtime_);  // what the start-up scene leaves for the match
        runtime_->LoadSceneNow("Game");

        // Twelve seconds of play, the slowed finish, then the panel's first frame saves the results.
        auto filled = [] { return Zendrik::GameoverPanel::instance && ProfileStore::ReadInt("PlayerCurrentXP", 0) != 180; };
        for (int frame = 0; frame < 2400 && !filled(); ++frame) {
            runtime_->Frame(1.0f / 60.0f);
            engine::Input::State().EndFrame();
        }
        ASSERT_TRUE(filled()) << "the match ended on the panel";
        Zendrik::GameoverPanel* panel = Zendrik::GameoverPanel::instance;
        EXPECT_TRUE(panel->gameObject().activeInHierarchy());

        // The place and score the panel used, recomputed here from the formulas.
        const std::int32_t score = GameController::playerScore;
        const std::string placeText = panel->rankUI->text;
        const std::int32_t place = placeText == "-" ? -1 : std::stoi(placeText);
        ASSERT_GT(score, 0);
        EXPECT_EQ(panel->scoreUI->text, std::to_string(score));
        const std::int32_t factor = place >= 1 ? std::max(4 - place, 1) : 1;
        const auto prize = static_cast<std::int32_t>(std::trunc(static_cast<float>(score) * 1.7f * static_cast<float>(factor)));
        const std::int32_t xp = 50 + (place >= 1 ? std::max(11 - place, 1) * 10 : 0);
        EXPECT_EQ(panel->prizeCoinUI->text, std::to_string(prize));
        EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", 0), 25 + prize);
        EXPECT_EQ(ProfileStore::ReadInt("SavedBestScore", 0), score);
        EXPECT_EQ(ProfileStore::ReadInt("PlayerCurrentXP", 0), 180 + xp);
        EXPECT_EQ(panel->xpUI->text, std::to_string(180 + xp) + "/500");
        EXPECT_EQ(panel->currentLevelUI->text, "2");
    }
}
