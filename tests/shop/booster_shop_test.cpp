// The booster shop, through the real "BoosterShop" scene reached from start-up: the labels, the
// purchase rule with its sounds and log lines, odd saved values, and the layout on every screen shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../engine/prefs/scratch_dir.hpp"
#include "audio/music_player.hpp"
#include "boosters/boosters_controller.hpp"
#include "content/assets.hpp"
#include "content/scenes.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/null_mixer.hpp"
#include "engine/core/application.hpp"
#include "engine/core/events.hpp"
#include "engine/core/log.hpp"
#include "engine/core/number_format.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_rect.hpp"
#include "profile/profile_store.hpp"
#include "shop/booster_shop_item.hpp"
#include "shop/booster_shop_manager.hpp"

namespace {

using Zendrik::BoosterShopItem;
using Zendrik::BoosterShopManager;
using Zendrik::BoostersController;
using Zendrik::ProfileStore;
using Type = BoostersController::BoosterTypes;

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr Type kAllTypes[] = {Type::Unzoom, Type::Magnet, Type::ScoreMultiplier, Type::ExtraSpeed};

// The number behind the enum value picks the storage key, so renumbering the types would point
// saved counts at other boosters.
std::string Key(Type t) { return BoostersController::InventoryKey(static_cast<std::int32_t>(t)); }

// Drives the shop from the outside: values go in through the profile, purchases through pointer
// clicks, and results are read from labels, profile, log and sounding voices. Store, input, screen
// size and audio backend are reached through static calls, so both SetUp and TearDown put them
// back to a known state.
class BoosterShopScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        ProfileStore::UseInMemoryOnly();
        ResetPointer();
        engine::Screen::SetSize(1280, 720);
        auto mixer = std::make_unique<engine::NullMixer>();
        // The pointer is taken before ownership moves to the audio system. It stays valid until
        // TearDown replaces the backend.
        mixer_ = mixer.get();
        engine::Audio::SetBackend(std::move(mixer));
    }
    void TearDown() override {
        // The runtime goes first, while the audio backend and the store its objects use are still
        // in place.
        runtime_.reset();
        engine::Audio::SetBackend(nullptr);
        ResetPointer();
        engine::Screen::SetSize(1280, 720);
        // Also detaches the store from a file, for the test that opens one.
        ProfileStore::UseInMemoryOnly();
        engine::log::SetStderrEnabled(true);
    }

    /// Starts the game the way a player does, in "Init", and lets it go on to the shop.
    void OpenShop() {
        // May be called again within a test. The new runtime is built before the assignment
        // destroys the old one, and references from Item() or Manager() into the old scene end
        // there.
        runtime_ = std::make_unique<engine::Runtime>();
        content::LaunchSettings launch;
        launch.firstScene = "BoosterShop";
        content::RegisterScenes(*runtime_, launch);
        runtime_->LoadSceneNow("Init");
        Frames(2);
        ASSERT_EQ(runtime_->activeSceneName(), "BoosterShop");
    }
    /// A returning player's profile: the gift was given long ago, so these values stand as saved.
    static void Saved(std::int32_t coins, std::int32_t eachCount) {
        // Without this flag, start-up hands out the free boosters, as the fresh-profile test shows
        // with its x3 labels. Call this before OpenShop() when the labels should show these values
        // from the start.
        ProfileStore::WriteInt("ReceivedFreeBoosters", 1);
        ProfileStore::WriteInt("PlayerCoins", coins);
        for (Type t : kAllTypes) ProfileStore::WriteInt(Key(t), eachCount);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            runtime_->Frame(kFrame);
            engine::Input::State().EndFrame();
        }
    }
    // Input state is shared by the whole process, so a held button or a pointer resting on a
    // widget would otherwise carry over into the next test.
    static void ResetPointer() {
        engine::Input::State().ReleaseAll();
        engine::Input::State().EndFrame();
        engine::Input::State().OnPointerMove({0, 0});
    }
    /// A press and release in the middle of the widget, as a player's click arrives.
    void Click(const engine::GameObject& widget) {
        // The position is worked out at the moment of the click, so it follows the current screen
        // size and layout.
        const engine::Vec2 at = widget.GetComponent<engine::ui::UiRect>()->ScreenRect().center();
        engine::Input::State().OnPointerMove(at);
        engine::Input::State().OnPointerButton(0, true);
        // Press and release get a frame each. Sent within one frame, the interface would never run
        // with the button down.
        Frames(1);
        engine::Input::State().OnPointerButton(0, false);
        Frames(1);
    }

    BoosterShopItem& Item(Type t) const {
        for (BoosterShopItem* item : runtime_->FindObjectsOfType<BoosterShopItem>())
            if (item->boosterType == t) return *item;
        // Throwing makes a missing item fail the test with a clear message, where a null result
        // would crash at the first use.
        throw std::logic_error("the shop has no item for booster " + std::to_string(static_cast<int>(t)));
    }
    /// The object of the scene named `name` that carries a `T`.
    template <class T>
    engine::GameObject* Named(const std::string& name) const {
        for (T* found : runtime_->FindObjectsOfType<T>())
            if (found->gameObject().name == name) return &found->gameObject();
        throw std::logic_error("the shop has no " + name);
    }
    BoosterShopManager& Manager() const { return *runtime_->FindObjectOfType<BoosterShopManager>(); }
    // Goes through the real button, so its wiring to the purchase is tested along with the
    // purchase rule. Two frames have passed when this returns.
    void Buy(Type t) { Click(*Item(t).gameObject().transform().Find("BuyButton")); }
    std::string CountLabel(Type t) const { return Item(t).inventoryCountUI->text; }
    std::string BalanceLabel() const { return Manager().playerBalanceUI->text; }

    /// How many one-shots of sound effect `id` are sounding.
    std::size_t Sounding(int id) const {
        // Brings the mixer up to date before its voices are counted. The tests below use effect 11
        // for a sale and effect 12 for a refusal.
        engine::Audio::Update();
        std::size_t n = 0;
        for (const auto& v : mixer_->Voices()) n += v.clip == content::Sounds().effects[static_cast<std::size_t>(id)];
        return n;
    }

    // Captures from before the shop opens, so tests that count lines clear it just before the
    // purchase.
    engine::log::Capture log_;
    std::unique_ptr<engine::Runtime> runtime_;
    engine::NullMixer* mixer_ = nullptr;
};

TEST_F(BoosterShopScene, AFreshProfileShowsTheGiftAndNoCoinsAndRefusesEveryPurchase) {
    OpenShop();
    EXPECT_EQ(BalanceLabel(), "0");
    for (Type t : kAllTypes) {
        EXPECT_EQ(CountLabel(t), "x3") << static_cast<int>(t);
        EXPECT_FALSE(Item(t).itemNameUI->text.empty());
        EXPECT_EQ(Item(t).itemPriceUI->text, std::to_string(Item(t).itemPrice));
        EXPECT_GT(Item(t).itemPrice, 0);
    }

    for (Type t : kAllTypes) {
        log_.Clear();
        // Refusal sounds from earlier passes may still be sounding, so the check is for one more
        // than before, not for a total of one.
        const std::size_t refusals = Sounding(12);
        Buy(t);
        EXPECT_EQ(log_.Count("Not enough coin to purchase this item."), 1u) << static_cast<int>(t);
        EXPECT_EQ(Sounding(12), refusals + 1) << static_cast<int>(t);
        EXPECT_EQ(Sounding(11), 0u);
        // The gift leaves 3 of each, so a purchase that wrongly went through would log 4.
        EXPECT_EQ(log_.Count("Item is purchased. Now inventory count: " + Item(t).itemName + " / 4"), 0u);
        EXPECT_EQ(CountLabel(t), "x3");
        EXPECT_EQ(ProfileStore::ReadInt(Key(t)), 3);
    }
    // Reading a missing key gives the same 0 as a stored zero, so the key itself is checked.
    EXPECT_FALSE(ProfileStore::Contains("PlayerCoins")) << "a refused purchase stores nothing";
    EXPECT_EQ(BalanceLabel(), "0");
}

TEST_F(BoosterShopScene, EveryPurchaseLogsWhatWasAskedForFirst) {
    OpenShop();
    Buy(Type::ScoreMultiplier);
    const BoosterShopItem& item = Item(Type::ScoreMultiplier);
    // A fresh profile has no coins, so this purchase is refused and yet the request is logged. The
    // inventory of 3 is the count before any change, and the ID is the enum's number.
    EXPECT_TRUE(log_.Contains("Purchase command received: ItemName: " + item.itemName + "\r\nItemType: ScoreMultiplier" +
                              "\r\nItemID: 2\r\nItemPrice: " + std::to_string(item.itemPrice) + "\r\nItemInventory: 3\r\n"));
}

TEST_F(BoosterShopScene, ABalanceEqualToThePriceIsEnough) {
    for (Type t : kAllTypes) {
        ProfileStore::UseInMemoryOnly();
        OpenShop();
        const std::int32_t price = Item(t).itemPrice;
        // Written while the shop is already open and showing 0. The sale succeeds only because the
        // purchase reads the stored balance instead of the one on display.
        ProfileStore::WriteInt("PlayerCoins", price);
        log_.Clear();
        Buy(t);
        // The default of -1 tells a stored zero from a missing key.
        EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", -1), 0) << static_cast<int>(t);
        EXPECT_EQ(BalanceLabel(), "0");
        EXPECT_EQ(Manager().playerBalance, 0);
        EXPECT_EQ(ProfileStore::ReadInt(Key(t)), 4);
        EXPECT_EQ(CountLabel(t), "x4");
        EXPECT_EQ(Sounding(11), 1u);
        EXPECT_EQ(Sounding(12), 0u);
        EXPECT_TRUE(log_.Contains("Item is purchased. Now inventory count: " + Item(t).itemName + " / 4"));
    }
}

TEST_F(BoosterShopScene, TwoPurchasesInARowAddTwoAndChargeTwice) {
    Saved(1000, 3);
    OpenShop();
    const std::int32_t price = Item(Type::Magnet).itemPrice;
    // Guards the test's own premise: at a higher price the second purchase would be refused and
    // the checks below would fail for the wrong reason.
    ASSERT_LE(2 * price, 1000);

    Buy(Type::Magnet);
    EXPECT_EQ(CountLabel(Type::Magnet), "x4");
    EXPECT_EQ(BalanceLabel(), engine::GroupedDigits(1000 - price));
    Buy(Type::Magnet);
    EXPECT_EQ(CountLabel(Type::Magnet), "x5");
    EXPECT_EQ(BalanceLabel(), engine::GroupedDigits(1000 - 2 * price));

    EXPECT_EQ(ProfileStore::ReadInt(Key(Type::Magnet)), 5);
    EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins"), 1000 - 2 * price);
    EXPECT_EQ(Item(Type::Magnet).itemInventoryCount, 5);
    for (Type other : {Type::Unzoom, Type::ScoreMultiplier, Type::ExtraSpeed}) EXPECT_EQ(CountLabel(other), "x3");
    // The same count as above, now through the bare number 1. This pins Magnet to its key, because
    // existing profiles are stored under it.
    EXPECT_EQ(ProfileStore::ReadInt(BoostersController::InventoryKey(1)), 5);
}

TEST_F(BoosterShopScene, TheBalanceShowsDigitGroups) {
    // Covers no separator below four digits, one and several separators, the largest value, and a
    // minus sign that must not count as a digit.
    const struct {
        std::int32_t coins;
        const char* shown;
    } cases[] = {{12345, "12,345"}, {999, "999"}, {1000000, "1,000,000"}, {kMax, "2,147,483,647"}, {-1500, "-1,500"}};
    for (const auto& c : cases) {
        ProfileStore::UseInMemoryOnly();
        Saved(c.coins, 3);
        OpenShop();
        EXPECT_EQ(BalanceLabel(), c.shown) << c.coins;
        EXPECT_EQ(Manager().playerBalance, c.coins);
    }
}

// Values no honest run leaves behind (an old build, an edited file) are shown as they are and
// never wrap around.
TEST_F(BoosterShopScene, OddSavedValuesNeitherCrashNorOverflow) {
    // The third case can pay but is refused, since one more than the int32 limit would wrap; no
    // coins are taken. The last one sells normally: -7 becomes -6. In the kMin case, subtracting a
    // price would wrap, so the refusal has to come first.
    const struct {
        const char* label;
        std::int32_t coins, count;
        bool sells;
        std::int32_t countAfter;
        const char* countShown;
    } cases[] = {
        {"negative coins", -500, 3, false, 3, "x3"},
        {"most negative coins", kMin, 3, false, 3, "x3"},
        {"count at the int32 limit: nothing to buy", kMax, kMax, false, kMax, "x2147483647"},
        {"negative count", 1000, -7, true, -6, "x-6"},
    };
    for (const auto& c : cases) {
        ProfileStore::UseInMemoryOnly();
        Saved(c.coins, c.count);
        OpenShop();
        const std::int32_t price = Item(Type::ExtraSpeed).itemPrice;
        Buy(Type::ExtraSpeed);
        // The subtraction is evaluated only for a sale, so the test does not overflow on kMin
        // itself.
        EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins"), c.sells ? c.coins - price : c.coins) << c.label;
        EXPECT_EQ(BalanceLabel(), engine::GroupedDigits(c.sells ? c.coins - price : c.coins)) << c.label;
        EXPECT_EQ(ProfileStore::ReadInt(Key(Type::ExtraSpeed)), c.countAfter) << c.label;
        EXPECT_EQ(CountLabel(Type::ExtraSpeed), c.countShown) << c.label;
        EXPECT_EQ(Sounding(c.sells ? 11 : 12), 1u) << c.label;
    }
}

TEST_F(BoosterShopScene, APurchaseIsSavedWholeOrNotAtAll) {
    prefs_test::ScratchDir dir;
    const std::filesystem::path file = dir / "profile.dat";
    ProfileStore::Open(file);
    Saved(1000, 3);
    OpenShop();
    // Forces the setup onto disk first, so `before` marks where the purchase's bytes begin.
    ProfileStore::MakeDurable();
    const std::size_t before = std::filesystem::file_size(file);
    const std::int32_t price = Item(Type::Unzoom).itemPrice;
    Buy(Type::Unzoom);
    ASSERT_EQ(ProfileStore::ReadInt(Key(Type::Unzoom)), 4);
    // Read without another MakeDurable(), so the purchase has to reach the file by itself. The
    // size check below proves that it did.
    const std::string whole = prefs_test::ReadBytes(file);
    ASSERT_GT(whole.size(), before);

    // A crash can stop the file anywhere in what the purchase appended.
    for (std::size_t cut = before; cut <= whole.size(); ++cut) {
        // Works on a copy in its own directory, so opening one cut file cannot affect the next. If
        // the purchase appended 40 bytes, this makes 41 runs, from none of them to all of them.
        prefs_test::ScratchDir scratch;
        const std::filesystem::path copy = scratch / "profile.dat";
        prefs_test::WriteBytes(copy, std::string_view(whole).substr(0, cut));
        ProfileStore::Open(copy);
        const bool paid = ProfileStore::ReadInt("PlayerCoins") == 1000 - price;
        const bool got = ProfileStore::ReadInt(Key(Type::Unzoom)) == 4;
        // Coins and count must change together. The second check is stricter: even one missing
        // byte brings back the state before the purchase, 1000 coins and 3 boosters.
        EXPECT_EQ(paid, got) << "cut at byte " << cut;
        EXPECT_EQ(paid, cut == whole.size()) << "cut at byte " << cut;
    }
}

// The in-match buttons hear of boosters given outside a purchase; the shop's own items reread
// their counts on its purchase event instead.
TEST_F(BoosterShopScene, APurchaseTellsTheShopsItemsOnly) {
    Saved(1000, 3);
    OpenShop();
    int shopEvents = 0, matchEvents = 0;
    engine::EventConnection<> shop(BoosterShopManager::OnPurchaseItem, [&] { ++shopEvents; });
    engine::EventConnection<> match(BoostersController::OnBoosterAmountUpdateAction, [&] { ++matchEvents; });
    Buy(Type::Unzoom);
    EXPECT_EQ(shopEvents, 1);
    EXPECT_EQ(matchEvents, 0);
    // Empties the stored balance behind the open shop, so the next click is refused although the
    // first purchase may have left enough coins on display.
    Saved(0, 3);
    Buy(Type::Unzoom);
    EXPECT_EQ(shopEvents, 1) << "a refused purchase raises nothing";
}

TEST_F(BoosterShopScene, BackGoesToTheMenu) {
    OpenShop();
    Click(*Named<engine::ui::Button>("BackButton"));
    EXPECT_EQ(runtime_->activeSceneName(), "Menu");
}

// Cards, buttons and header stay on screen and clear of each other from a wide desktop window to
// a tall phone.
TEST_F(BoosterShopScene, EverythingFitsOnEveryScreenShape) {
    // `rows` is how many rows the four cards should form: one on the wider screens, two on the
    // square and the tall ones.
    const struct {
        int width, height;
        int rows;
    } screens[] = {{1280, 720, 1}, {2520, 1080, 1}, {1024, 768, 1}, {1080, 1080, 2}, {720, 1280, 2}, {390, 844, 2}};
    // Opened once and then resized, so the layout has to follow a change of size while running,
    // not just the size at load.
    OpenShop();
    for (const auto& s : screens) {
        engine::Screen::SetSize(s.width, s.height);
        Frames(1);
        const std::string shape = std::to_string(s.width) + "x" + std::to_string(s.height);
        std::vector<engine::ui::Rect> placed;
        // Checks one widget against the screen and against those placed before it at this size,
        // then remembers it. Since each new one is compared with all earlier ones, every pair is
        // covered. Touching edges are allowed.
        auto place = [&](const engine::GameObject& o) {
            const engine::ui::Rect r = o.GetComponent<engine::ui::UiRect>()->ScreenRect();
            EXPECT_GE(r.min.x, 0) << o.name << " at " << shape;
            EXPECT_GE(r.min.y, 0) << o.name << " at " << shape;
            EXPECT_LE(r.max.x, static_cast<float>(s.width)) << o.name << " at " << shape;
            EXPECT_LE(r.max.y, static_cast<float>(s.height)) << o.name << " at " << shape;
            for (const engine::ui::Rect& other : placed)
                EXPECT_TRUE(r.max.x <= other.min.x || other.max.x <= r.min.x || r.max.y <= other.min.y || other.max.y <= r.min.y)
                    << o.name << " overlaps another widget at " << shape;
            placed.push_back(r);
            return r;
        };
        place(*Named<engine::ui::Button>("BackButton"));
        place(*Named<engine::ui::TextLabel>("Title"));
        // Takes the label's parent, so the whole balance box is checked and not just its text.
        place(*Manager().playerBalanceUI->gameObject().transform().parent().Get());
        std::vector<float> rowTops;
        for (Type t : kAllTypes) {
            const engine::ui::Rect card = place(Item(t).gameObject());
            // Cards belong to one row when their max.y is exactly equal, so even a slight offset
            // within a row would count as another row.
            if (std::find(rowTops.begin(), rowTops.end(), card.max.y) == rowTops.end()) rowTops.push_back(card.max.y);
            // A fifth of the shorter side: at least 144 pixels at 1280x720 and 78 at 390x844.
            EXPECT_GE(card.width(), 0.2f * static_cast<float>(std::min(s.width, s.height))) << "cards stay readable at " << shape;
        }
        EXPECT_EQ(static_cast<int>(rowTops.size()), s.rows) << shape;
    }
}

// A broken scene (a price below zero) must not turn a balance into a wrapped number either.
TEST(BoosterShopPurchase, ABalanceNeverWrapsWhateverThePrice) {
    // This test runs without the fixture, so it silences the log and resets the store itself, and
    // undoes both at the end.
    engine::log::SetStderrEnabled(false);
    ProfileStore::UseInMemoryOnly();
    {
        // The inner block destroys the runtime before the store is reset below.
        engine::Runtime rt;
        auto& manager = rt.CreateObject("Manager").AddComponent<BoosterShopManager>();
        auto& item = rt.CreateObject("Item").AddComponent<BoosterShopItem>();
        item.boosterType = Type::Magnet;
        item.itemName = "Odd";
        item.itemPrice = kMin;
        ProfileStore::WriteInt("PlayerCoins", 10);
        manager.PurchaseItem(item);
        // Paying a negative price adds coins: 10 minus kMin is 2147483658, eleven more than an
        // int32 can hold, so the balance stops at kMax.
        EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins"), kMax);
        EXPECT_EQ(manager.playerBalance, kMax);
        // No start-up scene has run, so there is no gift and the count goes from 0 to 1.
        EXPECT_EQ(ProfileStore::ReadInt(BoostersController::InventoryKey(1)), 1);
    }
    ProfileStore::UseInMemoryOnly();
    engine::log::SetStderrEnabled(true);
}

}  // namespace
