// The in-match booster buttons: what they show, what a press spends, and presses held back while
// the unzoom winds down.
#include "booster_match.hpp"

using namespace booster_test;

namespace {
int Id(Type t) { return static_cast<int>(t); }
}  // namespace

// Checks a button in three places at once: the saved inventory, what the button shows, and the
// booster's running state. The counts have to be in the profile before the match begins, so tests
// go through BeginWith or write them before StartMatch.
class BoosterButtons : public BoosterMatch {
protected:
    /// A match whose saved inventory holds `counts` (by booster id) when it starts.
    void BeginWith(std::array<int, 4> counts) {
        for (int id = 0; id < 4; ++id) Zendrik::ProfileStore::WriteInt(BoostersController::InventoryKey(id), counts[static_cast<std::size_t>(id)]);
        Begin();
    }
    // A count of zero must show as the text "0", turn the button off and fade its icon to 0.3. A
    // positive count shows the number on a usable button with a full icon.
    void ExpectShows(int id, int count) {
        Zendrik::BoosterButtonController& b = Button(id);
        EXPECT_EQ(b.amountUI->text, std::to_string(count)) << id;
        EXPECT_EQ(b.buttonReference->IsInteractable(), count > 0) << id;
        EXPECT_FLOAT_EQ(b.boosterIconCanvasGroup->alpha, count > 0 ? 1.0f : 0.3f) << id;
    }
};

TEST_F(BoosterButtons, StayHiddenUntilTheMatchStartsThenShowTheSavedCounts) {
    // Gives the ids the counts 1, 2, 0 and 4, so a mix-up between buttons shows and one of them
    // starts empty.
    for (int id = 0; id < 4; ++id) Zendrik::ProfileStore::WriteInt(BoostersController::InventoryKey(id), id == 2 ? 0 : id + 1);
    StartMatch(0);
    Frames(2);
    EXPECT_FALSE(Controller().ingameBoostersParent->activeSelf());
    Seconds(1.0f);
    ASSERT_TRUE(Controller().ingameBoostersParent->activeSelf());
    ExpectShows(0, 1);
    ExpectShows(1, 2);
    ExpectShows(2, 0);
    ExpectShows(3, 4);
    for (int id = 0; id < 4; ++id) EXPECT_EQ(Button(id).boosterFillUI->fillAmount(), 0.0f);
}

TEST_F(BoosterButtons, APressPlaysTheSoundSpendsOneAndStartsTheBooster) {
    BeginWith({3, 3, 3, 3});
    for (Type t : {Type::Unzoom, Type::Magnet, Type::ScoreMultiplier, Type::ExtraSpeed}) {
        SCOPED_TRACE(Id(t));
        // The voice count is taken just before the press, because voices from earlier presses in
        // this loop may still be sounding.
        const std::size_t sounds = Playing(3);
        Press(Id(t));
        EXPECT_EQ(Playing(3), sounds + 1);
        EXPECT_EQ(Saved(Id(t)), 2);
        ExpectShows(Id(t), 2);
        EXPECT_TRUE(Flag(t));
        EXPECT_GT(Button(Id(t)).boosterFillUI->fillAmount(), 0.99f) << "the countdown's first step already shows";
    }
}

TEST_F(BoosterButtons, SpendingTheLastOneGreysTheButtonWhileItsTimeRunsDown) {
    BeginWith({0, 1, 0, 0});
    ExpectShows(Id(Type::Magnet), 1);
    Press(Id(Type::Magnet));
    EXPECT_EQ(Saved(Id(Type::Magnet)), 0);
    ExpectShows(Id(Type::Magnet), 0);
    EXPECT_TRUE(MagnetShown());
    // Five seconds are 300 of the 600 frames in a countdown, so half the fill is left. The
    // tolerance covers the step that already ran inside the activation.
    Seconds(5.0f);
    EXPECT_NEAR(Button(Id(Type::Magnet)).boosterFillUI->fillAmount(), 0.5f, 0.01f);

    // A click that still reaches an empty button hands out nothing.
    Remaining(Type::Magnet) = 0.001f;
    // Two frames are needed: the first spends the remaining time, the second sees it used up and
    // clears the flag.
    Frames(2);
    ASSERT_FALSE(Flag(Type::Magnet));
    Press(Id(Type::Magnet));
    EXPECT_FALSE(Flag(Type::Magnet));
    EXPECT_EQ(Saved(Id(Type::Magnet)), 0);
}

TEST_F(BoosterButtons, PressingARunningBoosterSpendsOneMoreAndOnlyExtendsIt) {
    BeginWith({0, 0, 3, 0});
    Press(Id(Type::ScoreMultiplier));
    Seconds(4.0f);
    // The capture starts after the first press, so the count of one below belongs to the second
    // press alone.
    engine::log::Capture log;
    Press(Id(Type::ScoreMultiplier));
    EXPECT_EQ(Saved(Id(Type::ScoreMultiplier)), 1);
    // About six seconds were left, so stacking would give about sixteen. The value is exactly 10
    // because a refresh sets the time without running a countdown step, unlike a first activation.
    EXPECT_FLOAT_EQ(Remaining(Type::ScoreMultiplier), 10.0f);
    EXPECT_EQ(BoostersController::GetScoreMultiplier(), 2);
    EXPECT_EQ(log.Count("Booster [#2] is activated ==> ScoreMultiplier"), 1u);
    // The fill is redrawn by the running countdown, so it needs a frame to catch up with the
    // restored time.
    Frames(1);
    EXPECT_GT(Button(Id(Type::ScoreMultiplier)).boosterFillUI->fillAmount(), 0.99f);
}

TEST_F(BoosterButtons, PressesDuringTheUnzoomWindDownDoNothingAtAll) {
    BeginWith({3, 3, 3, 3});
    Press(Id(Type::Unzoom));
    // Cuts the countdown short, so the wind-down starts within two frames instead of after ten
    // seconds.
    Remaining(Type::Unzoom) = 0.001f;
    Frames(2);
    ASSERT_FALSE(BoostersController::canUseBoosters);
    for (Type t : {Type::Unzoom, Type::Magnet, Type::ScoreMultiplier, Type::ExtraSpeed}) {
        SCOPED_TRACE(Id(t));
        const int before = Saved(Id(t));
        const std::size_t sounds = Playing(3);
        engine::log::Capture log;
        Press(Id(t));
        EXPECT_EQ(Saved(Id(t)), before);
        EXPECT_EQ(Playing(3), sounds);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(Flag(t), t == Type::Unzoom) << "only the winding-down unzoom is still flagged";
    }
    // The wind-down takes two seconds, or 120 frames; 2.05 seconds run 123, which leaves a small
    // margin before presses must work again.
    Seconds(2.05f);
    ASSERT_TRUE(BoostersController::canUseBoosters);
    Press(Id(Type::Magnet));
    EXPECT_TRUE(Flag(Type::Magnet));
    EXPECT_EQ(Saved(Id(Type::Magnet)), 2);
}

TEST_F(BoosterButtons, AddingBoostersReachesOnlyShownButtons) {
    BeginWith({0, 0, 0, 0});
    BoostersController::IncreaseBoosterAmountByType(1, 2);
    ExpectShows(1, 2);
    // Hiding the parent takes the buttons out of play while the inventory can still grow: the
    // saved count goes from 2 to 6, but the text stays at "2".
    Controller().ingameBoostersParent->SetActive(false);
    BoostersController::IncreaseBoosterAmountByType(1, 4);
    EXPECT_EQ(Saved(1), 6);
    EXPECT_EQ(Button(1).amountUI->text, "2") << "a hidden button does not listen";
    Controller().ingameBoostersParent->SetActive(true);
    BoostersController::IncreaseBoosterAmountByType(3, 1);
    ExpectShows(1, 6);
    ExpectShows(3, 1);
}
