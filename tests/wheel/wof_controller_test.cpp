// The wheel of fortune: its free-spin cooldown, the spin and the final turn, the prizes, the
// slot order, and a spin cut short by closing the wheel.
#include <limits>

#include "wheel_fixture.hpp"

namespace wheel_test {
namespace {

// ---------------------------------------------------------------- cooldown

TEST_F(WheelFixture, AFreshProfileSavesZeroAndAllowsTheFirstSpin) {
    // The wheel is built hidden, so nothing has touched the key yet; opening the panel is what
    // writes it.
    ASSERT_FALSE(ProfileStore::Contains("LastSpinTime"));
    Open();
    EXPECT_TRUE(ProfileStore::Contains("LastSpinTime"));
    // The fallback of -1 tells a stored 0 from a missing key, which would read as -1.
    EXPECT_EQ(ProfileStore::ReadInt("LastSpinTime", -1), 0);
    EXPECT_TRUE(log_.Contains("Initial timestamp is saved: 0"));
    EXPECT_TRUE(log_.Contains("Current time: " + std::to_string(kStart)));
    // A stored 0 lies 1,800,000,000 seconds behind the clock, far more than the 3600-second
    // cooldown, so a new player's first spin is free.
    EXPECT_TRUE(log_.Contains("Free spin is allowed"));
    EXPECT_TRUE(WofController::canSpinTheWheel);
    EXPECT_TRUE(Wheel().spinButtonUI->enabled());
    EXPECT_TRUE(ReadyFaceShown());
    EXPECT_FALSE(WaitingFaceShown());
}

TEST_F(WheelFixture, TheNextSpinIsFreeExactlyOneCooldownAfterThePress) {
    Open();
    Wheel().SpinTheWheel();
    EXPECT_EQ(ProfileStore::ReadInt("LastSpinTime", 0), kStart);
    // The spin is played out before the panel closes, because closing in the middle of one settles
    // the prize early, which a later test covers.
    RunUntilResult();

    // One second short of the cooldown: 3600 - 3599 leaves 1, shown as 00:00:01. The button is off
    // and its two faces have swapped.
    ReopenAt(kStart + 3599);
    EXPECT_TRUE(log_.Contains("Free spin is NOT allowed"));
    EXPECT_FALSE(WofController::canSpinTheWheel);
    EXPECT_FALSE(Wheel().spinButtonUI->enabled());
    EXPECT_FALSE(ReadyFaceShown());
    EXPECT_TRUE(WaitingFaceShown());
    EXPECT_EQ(WaitingText(), "NEXT SPIN IN   00:00:01");
    EXPECT_TRUE(log_.Contains("remainingTimeToNextSpin: 1"));

    // The boundary counts as free: exactly 3600 seconds after the press the button works again.
    ReopenAt(kStart + 3600);
    EXPECT_TRUE(WofController::canSpinTheWheel);
    EXPECT_TRUE(Wheel().spinButtonUI->enabled());
    EXPECT_TRUE(ReadyFaceShown());
    EXPECT_FALSE(WaitingFaceShown());
}

TEST_F(WheelFixture, TheWaitShownAfterASpinCountsFromWhenTheWheelOpened) {
    Open();
    // Only the clock moves here; the panel stays open, so the wheel keeps the time it read on
    // opening.
    engine::WallClock::Set(At(kStart + 30));
    Wheel().SpinTheWheel();
    EXPECT_EQ(ProfileStore::ReadInt("LastSpinTime", 0), kStart + 30);
    // The press is saved at kStart + 30 but the wait is measured from the opening at kStart: 30 +
    // 3600 = 3630 seconds, or 01:00:30.
    EXPECT_EQ(WaitingText(), "NEXT SPIN IN   01:00:30");
    EXPECT_TRUE(log_.Contains("remainingTimeToNextSpin: 3630"));
}

TEST_F(WheelFixture, ASpinTimeAheadOfTheClockCountsAsNow) {
    // The device clock was set back after a spin: the wait is one cooldown, not the cooldown
    // plus however far the clock went back.
    ProfileStore::WriteInt("LastSpinTime", kStart + 100000);
    Open();
    EXPECT_TRUE(log_.Contains("Free spin is NOT allowed"));
    EXPECT_EQ(WaitingText(), "NEXT SPIN IN   01:00:00");
    // Opening rewrites the saved time to the present, so the correction survives closing and the
    // spin comes free at kStart + 3600, as checked below.
    EXPECT_EQ(ProfileStore::ReadInt("LastSpinTime", 0), kStart);

    ReopenAt(kStart + 3600);
    EXPECT_TRUE(WofController::canSpinTheWheel);
}

TEST_F(WheelFixture, APressWhileNotAllowedDoesNothing) {
    ProfileStore::WriteInt("LastSpinTime", kStart - 10);
    Open();
    // Opening logs its own lines; clearing them here lets the last check demand that the press
    // itself logs nothing.
    log_.Clear();
    Wheel().SpinTheWheel();
    // Four seconds outlast a whole spin, two of free run and at most about one of final turn, so a
    // spin started by mistake would have shown its result by now.
    Frames(4 * 60);
    EXPECT_TRUE(Voices().empty()) << "no click, no ticks";
    EXPECT_EQ(ProfileStore::ReadInt("LastSpinTime", 0), kStart - 10);
    // -1 is the value while no slot has been drawn.
    EXPECT_EQ(WofController::spinResult, -1);
    EXPECT_FALSE(ResultShown());
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(WheelFixture, TheDeveloperKeySpinsOnlyInTheEditor) {
    Open();
    // The order matters: the pass outside the editor must come first, while spinResult is still
    // -1. The editor pass draws a slot and would leave the value set.
    for (bool editor : {false, true}) {
        engine::Application::SetEditor(editor);
        engine::Input::State().OnKey(engine::KeyCode::W, true);
        Frames(1);
        engine::Input::State().OnKey(engine::KeyCode::W, false);
        // The key is released and the input frame ended so that the second pass is a new press,
        // not a key still held.
        engine::Input::State().EndFrame();
        EXPECT_EQ(WofController::spinResult != -1, editor) << "editor " << editor;
    }
}

// ---------------------------------------------------------------- the spin

TEST_F(WheelFixture, TheFinalTurnBringsTheWinningSlotUnderThePointer) {
    // A target is the slot number times -22.5 degrees, so slot 15 gives -337.5. The expected
    // pointer speed is the turn plus one degree, over 360: 338.5 / 360 for slot 15. Slot 1 would
    // get 23.5 / 360, about 0.065, and is raised to 0.15; slot 0 has no turn to make and gets 0.
    const struct {
        int slot;
        float target, turnSeconds, pointerSpeed;
        int finalTicks;
    } cases[] = {
        {0, 0, 0.1f, 0, 0},                         // already there: a short settle, no ticks
        {15, -337.5f, 1.0f, 338.5f / 360.0f, 9},
        {8, -180, 1.0f, 181.0f / 360.0f, 5},
        {1, -22.5f, 1.0f, 0.15f, 1},                // the pointer never slows below 0.15
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "slot " << c.slot);
        // An empty profile gives back the free spin without moving the clock, and clearing the
        // noted voices restarts the sound counts for this case.
        FreshStart();
        Open();
        log_.Clear();
        // Seeded directly before the press, since any other draw in between would use up the
        // number chosen for the slot.
        SeedForSlot(c.slot);
        Wheel().SpinTheWheel();
        ASSERT_EQ(WofController::spinResult, c.slot);
        EXPECT_TRUE(log_.Contains("SpinResult: " + std::to_string(c.slot)));
        EXPECT_EQ(Played(kClickSfx), 1);

        Frames(119);  // just short of two seconds: the free run has ticked through
        EXPECT_EQ(Played(kTickSfx), 20);
        EXPECT_EQ(Wheel().wheelIndicatorAnimator->speed, 1);
        // The target angle is logged once, when the final turn begins. Finding none at frame 119
        // and one at frame 120 pins that moment to two seconds.
        ASSERT_EQ(log_.Count("targetAngle: " + engine::FloatToText(c.target)), 0u);
        Frames(1);
        ASSERT_EQ(log_.Count("targetAngle: " + engine::FloatToText(c.target)), 1u);
        EXPECT_FALSE(Wheel().wheelAnimator->enabled());
        EXPECT_NEAR(Wheel().wheelIndicatorAnimator->speed, c.pointerSpeed, 1e-5f);
        if (c.slot == 15) {
            Frames(29);  // half way through the turn
            // 29 of about 60 frames is slightly under half way, so the angle may miss -168.75 by
            // up to half a slot, 11.25 degrees.
            EXPECT_NEAR(WheelAngle(), c.target / 2, 0.5f * 22.5f);
        }

        // RunUntilResult counts only its own frames, so the 29 already stepped for slot 15 are
        // added back.
        const double elapsed = RunUntilResult() + (c.slot == 15 ? 29 * audio_test::kFrame : 0);
        EXPECT_NEAR(elapsed, c.turnSeconds, 2.5 * audio_test::kFrame);
        EXPECT_FLOAT_EQ(WheelAngle(), c.target);
        EXPECT_EQ(Wheel().wheelIndicatorAnimator->currentState(), "Idle");
        EXPECT_EQ(Played(kPrizeSfx), 1);
        // Another second lets any late tick sound before the total is taken: 20 from the free run
        // plus those of the final turn, 29 in all for slot 15.
        Frames(60);
        EXPECT_EQ(Played(kTickSfx), 20 + c.finalTicks);
    }
}

// ---------------------------------------------------------------- prizes

TEST_F(WheelFixture, EachPrizeLandsInItsKeyWhatEverSlotCarriesIt) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const struct {
        Types type;
        bool lastSlotOfType;
        const char* key;
        std::int32_t before, after;
        const char* name;
    } cases[] = {
        {Types::CoinPrize_100x, false, "PlayerCoins", 40, 140, "CoinPrize_100x"},
        {Types::CoinPrize_100x, true, "PlayerCoins", 40, 140, "CoinPrize_100x"},
        {Types::CoinPrize_250x, false, "PlayerCoins", 0, 250, "CoinPrize_250x"},
        {Types::CoinPrize_1000x, false, "PlayerCoins", kMax - 10, kMax, "CoinPrize_1000x"},  // saturates
        {Types::UnzoomBooster_1x, false, "AvailableBoosterByID0", 3, 4, "UnzoomBooster_1x"},
        {Types::MagnetBooster_1x, false, "AvailableBoosterByID1", 0, 1, "MagnetBooster_1x"},
        {Types::ScoreMultiplierBooster_1x, false, "AvailableBoosterByID2", 7, 8, "ScoreMultiplierBooster_1x"},
        {Types::ExtraSpeedMultiplier_1x, false, "AvailableBoosterByID3", 0, 1, "ExtraSpeedMultiplier_1x"},
    };
    // Trying both the first and the last slot that carry the 100-coin prize shows that the payout
    // follows the slot's type, not its position.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << (c.lastSlotOfType ? " (last slot)" : ""));
        FreshStart();
        log_.Clear();
        // A starting balance shows that the prize is added to the key instead of replacing it: 40
        // coins and a prize of 100 make 140.
        ProfileStore::WriteInt(c.key, c.before);
        Open();
        const std::vector<int> slots = SlotsOf(c.type);
        ASSERT_FALSE(slots.empty());
        SeedForSlot(c.lastSlotOfType ? slots.back() : slots.front());
        Wheel().SpinTheWheel();
        RunUntilResult();
        ASSERT_TRUE(ResultShown());
        EXPECT_EQ(ProfileStore::ReadInt(c.key, 0), c.after);
        // The log gives the key's new total, not the size of the prize, so 100 coins on top of 40
        // are logged as 140.
        EXPECT_EQ(log_.Count("Prize detail: " + std::string(c.name) + " / " + std::to_string(c.after)), 1u);

        // The type's numeric value is the index into wheelItemDatas, so the order of that table
        // has to match the enum.
        const WofController::WheelItemData& entry = Wheel().wheelItemDatas[static_cast<std::size_t>(c.type)];
        EXPECT_EQ(Wheel().resultIconUI->sprite, entry.wheelItemIcon);
        EXPECT_EQ(Wheel().resultValueUI->text, "x" + std::to_string(entry.wheelItemValue));
        EXPECT_EQ(Wheel().resultDescriptionUI->text, entry.wheelItemDescription);
    }
}

TEST_F(WheelFixture, NoPrizeShowsItsOwnEntryAndChangesNoKey) {
    ProfileStore::WriteInt("PlayerCoins", 500);
    Open();
    SeedForSlot(SlotsOf(Types::NoPrize).front());
    Wheel().SpinTheWheel();
    // Taken after the press, because the press itself saves LastSpinTime; from here on a spin
    // without a prize must leave the profile alone.
    const std::string afterPress = Profile();
    RunUntilResult();
    ASSERT_TRUE(ResultShown());
    EXPECT_EQ(Profile(), afterPress);
    const auto& entry = Wheel().wheelItemDatas[static_cast<std::size_t>(Types::NoPrize)];
    // With no key there is no total to log, so the entry's own value stands in its place.
    EXPECT_TRUE(log_.Contains("Prize detail: NoPrize / " + std::to_string(entry.wheelItemValue)));
    EXPECT_EQ(Wheel().resultIconUI->sprite, entry.wheelItemIcon);
    EXPECT_EQ(Wheel().resultDescriptionUI->text, entry.wheelItemDescription);
}

TEST_F(WheelFixture, TheResultPanelClosesHalfASecondAfterItsControl) {
    Open();
    Wheel().SpinTheWheel();
    RunUntilResult();
    Wheel().CloseWheelResultPanel();
    // One click for the spin and one for closing the result.
    EXPECT_EQ(Played(kClickSfx), 2);
    EXPECT_EQ(Wheel().ResultPanel->GetComponent<engine::ui::Animator>()->currentState(), "PopOut");
    // Half a second is 30 frames. The panel is still up after 29, playing PopOut, and gone after
    // 31, which leaves one frame of slack on either side.
    Frames(29);
    EXPECT_TRUE(ResultShown());
    Frames(2);
    EXPECT_FALSE(ResultShown());
}

// ---------------------------------------------------------------- closing mid-spin

TEST_F(WheelFixture, ClosingTheWheelMidSpinStillPaysThePrizeOnce) {
    // The free run lasts 120 frames, so 60 falls in the middle of it and 150 falls half a second
    // into the final turn.
    const struct {
        const char* when;
        int framesBeforeClose;
    } cases[] = {{"during the free run", 60}, {"during the final turn", 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        FreshStart();
        // The previous case left the clock at kStart + 60 and FreshStart does not reset it;
        // without this line the saved press time would not be kStart.
        engine::WallClock::Set(At(kStart));
        Open();
        const int slot = SlotsOf(Types::CoinPrize_250x).front();
        SeedForSlot(slot);
        Wheel().SpinTheWheel();
        Frames(c.framesBeforeClose);
        ASSERT_FALSE(ResultShown());

        Close();
        // Read before another frame runs: the prize is paid by the act of closing, not by a later
        // update.
        EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", 0), 250);
        // Time passes both hidden and reopened, longer than the rest of the spin, to give a
        // leftover part of it the chance to pay again.
        Frames(5 * 60);
        ReopenAt(kStart + 60);
        Frames(3 * 60);
        EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", 0), 250) << "paid once";
        EXPECT_EQ(log_.Count("Prize detail: CoinPrize_250x / 250"), 1u);
        EXPECT_EQ(ProfileStore::ReadInt("LastSpinTime", 0), kStart) << "the cooldown runs from the press";
        EXPECT_FALSE(WofController::canSpinTheWheel);
        // Back in view, the wheel rests on the winning slot with the prize shown.
        EXPECT_FLOAT_EQ(WheelAngle(), slot * -WofController::kSlotAngle);
        EXPECT_TRUE(ResultShown());
        EXPECT_EQ(Wheel().resultValueUI->text, "x250");
        // Both cases log the same prize line, so the count of one holds for the second only if the
        // first case's lines are gone.
        log_.Clear();
    }
}

// ---------------------------------------------------------------- slot order

TEST(WofSlotOrder, DigitRunsArePaddedToFourPlaces) {
    // Padding lets plain text comparison follow the numbers: Item2 becomes Item0002 and sorts
    // before Item0010. Separate runs are padded separately, and a run longer than four digits
    // stays whole.
    const struct {
        const char* name;
        const char* key;
    } cases[] = {{"Slot 7", "Slot 0007"}, {"Item10", "Item0010"}, {"a1b22", "a0001b0022"},
                 {"Wheel12345", "Wheel12345"}, {"NoDigits", "NoDigits"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(WofController::NaturalOrderKey(c.name), c.key) << c.name;
}

/// The names of the slots a wheel finds among objects created with `names`, in its slot order.
std::vector<std::string> SlotOrderOf(const std::vector<std::string>& names) {
    engine::log::SetStderrEnabled(false);
    ProfileStore::UseInMemoryOnly();
    engine::Runtime rt;
    rt.RegisterScene("Slots", [&names](engine::Runtime& r) {
        // The tag alone makes an object a slot here; these objects carry no item component.
        for (const std::string& name : names) r.CreateObject(name).tag = "WheelItem";
        // This one must not turn up in the order, which would then be one name too long.
        r.CreateObject("Untagged");
        r.CreateObject("Wheel").AddComponent<WofController>();
    });
    rt.LoadSceneNow("Slots");
    std::vector<std::string> order;
    // Names are copied out because the runtime, and the scene objects with it, ends with this
    // function.
    for (const engine::ObjectHandle& slot : WofController::instance->wheelItems) order.push_back(slot->name);
    engine::log::SetStderrEnabled(true);
    return order;
}

TEST(WofSlotOrder, SlotsAreOrderedByNumberAndEqualKeysKeepTheirSceneOrder) {
    // Item1 and Item01 share the key Item0001, so they stay in the order they were created, ahead
    // of Item0002 and Item0010.
    EXPECT_EQ(SlotOrderOf({"Item10", "Item2", "Item1", "Item01"}),
              (std::vector<std::string>{"Item1", "Item01", "Item2", "Item10"}));

    // Enough equal keys that an unstable sort would shuffle them: every number in four spellings.
    std::vector<std::string> created, expected;
    // Numbers are created from 9 down to 1, so sorting has real work to do, while the four
    // spellings of a number keep one fixed order. Slot 7, 07, 007 and 0007 all get the key Slot
    // 0007.
    for (int n = 9; n >= 1; --n)
        for (const char* zeros : {"", "0", "00", "000"}) created.push_back("Slot " + std::string(zeros) + std::to_string(n));
    for (int n = 1; n <= 9; ++n)
        for (const char* zeros : {"", "0", "00", "000"}) expected.push_back("Slot " + std::string(zeros) + std::to_string(n));
    EXPECT_EQ(SlotOrderOf(created), expected);
}

TEST(WofIncompleteWheel, RefusesToSpinAndKeepsTheFreeSpin) {
    engine::log::SetStderrEnabled(false);
    engine::log::Capture log;
    ProfileStore::UseInMemoryOnly();
    engine::Runtime rt;
    rt.RegisterScene("Slots", [](engine::Runtime& r) {
        // Fifteen slots, one short of the sixteen the wheel needs.
        for (int k = 0; k < 15; ++k) {
            engine::GameObject& slot = r.CreateObject("Slot " + std::to_string(k));
            slot.tag = "WheelItem";
            slot.AddComponent<Zendrik::WofItemController>();
        }
        r.CreateObject("Wheel").AddComponent<WofController>().wheelItemDatas.resize(8);
    });
    rt.LoadSceneNow("Slots");
    // The cooldown must allow the spin first; otherwise the refusal below could come from it and
    // not from the missing slot.
    ASSERT_TRUE(WofController::canSpinTheWheel);
    WofController::instance->SpinTheWheel();
    EXPECT_EQ(WofController::spinResult, -1);
    // The press time stays at the 0 saved on loading, so a refused spin does not start the
    // cooldown.
    EXPECT_EQ(ProfileStore::ReadInt("LastSpinTime", -1), 0);
    EXPECT_TRUE(WofController::canSpinTheWheel);
    EXPECT_TRUE(log.Contains("The wheel needs 16 slots tagged WheelItem and data for each of their types; no spin"));
    engine::log::SetStderrEnabled(true);
}

TEST_F(WheelFixture, TheWheelsSlotsStandInSlotOrderAtTheirAngles) {
    Open();
    Frames(1);
    // An assertion rather than an expectation, since the loop below indexes sixteen slots.
    ASSERT_EQ(Wheel().wheelItems.size(), 16u);
    for (int k = 0; k < 16; ++k) {
        const engine::GameObject& slot = *Wheel().wheelItems[static_cast<std::size_t>(k)];
        const auto& item = *slot.GetComponent<Zendrik::WofItemController>();
        EXPECT_EQ(item.itemID, k);
        // Slot k sits at +22.5 * k on the wheel, and the final turn takes the wheel to -22.5 * k,
        // which cancels it: slot 8 at 180 comes under the pointer with the wheel at -180.
        EXPECT_FLOAT_EQ(slot.GetComponent<engine::ui::UiRect>()->rotation, 22.5f * k);
        EXPECT_EQ(item.itemValueUI->text, "x" + std::to_string(item.itemData.wheelItemValue));
        EXPECT_TRUE(item.itemIconUI->sprite) << k;
    }
}

}  // namespace
}  // namespace wheel_test
