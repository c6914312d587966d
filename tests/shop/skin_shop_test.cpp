// The skin shop in the real "Skins" scene: the state of every item, buying, refusing, choosing,
// the food and pit choices, the hidden coin grant, the way back, odd profiles, and a screen on
// which nothing overlaps at every shape from a wide window to a tall phone.
#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

#include "content/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/prefs/prefs_file.hpp"
#include "engine/prefs/scratch_dir.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_frame.hpp"
#include "skin_shop_fixture.hpp"

namespace shop_test {
namespace {

// Indices into `content::Sounds().effects`, used through `Sounding`.
constexpr int kSelectSfx = 10, kPurchaseSfx = 11, kRefusalSfx = 12, kGrantSfx = 8;
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

TEST_F(SkinShopScene, FreshProfileWearsTheFreeSkinAndFramesTheFirstChoices) {
    Open();
    EXPECT_EQ(Balance(), "0");
    EXPECT_EQ(Look(Item(0)), InUse()) << "the free skin, in use by the fallback id 0";
    EXPECT_TRUE(Item(0).isPurchased && Item(0).isSelected);
    EXPECT_EQ(Look(Item(1)), ForSale(Item(1).itemPrice));
    EXPECT_EQ(Item(1).itemPrefsKey, "Skin_1");
    // The shop must offer one item for each head sprite in the art, so a skin added to only one
    // side is noticed.
    EXPECT_EQ(runtime_->FindObjectsOfType<ShopItemController>().size(), content::Art().heads.size());
    EXPECT_EQ(FramedIds(SkinTypes::Food), std::vector<std::int32_t>{0});
    EXPECT_EQ(FramedIds(SkinTypes::Pit), std::vector<std::int32_t>{0});
    EXPECT_EQ(PreviewHead(), content::Art().heads[0]);
}

TEST_F(SkinShopScene, OpeningTheShopRunsTimeAtNormalSpeed) {
    Open();
    // Both values are spoiled after the first opening, so only the second load can have restored
    // them.
    engine::Time::SetTimeScale(0.1f);
    engine::Application::SetTargetFrameRate(30);
    // The load is immediate and no frame follows, so the scene has to set time scale and frame
    // rate while it is being loaded.
    runtime_->LoadSceneNow("Skins");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

TEST_F(SkinShopScene, BuyingPaysAndPutsTheSkinInUse) {
    const struct {
        std::int32_t coins, left;
    } cases[] = {{1200, 700}, {500, 0}};  // the second: exactly the price
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        // Without a new profile the second case would find the skin already owned and would test
        // choosing it, not buying it.
        ProfileStore::UseInMemoryOnly();
        ProfileStore::WriteInt("PlayerCoins", c.coins);
        Open();
        // The expected balances rest on this price: 1200 - 500 = 700 and 500 - 500 = 0. Changed
        // scene data stops the test here with a clear cause.
        ASSERT_EQ(Item(1).itemPrice, 500);
        // Capturing starts after the shop is open, so lines from start-up cannot satisfy the
        // checks.
        engine::log::Capture log;
        Tap(Item(1));
        // The logged balance and flags are those from before the purchase, so this line must be
        // written before anything is deducted or marked.
        EXPECT_TRUE(log.Contains("Purchase command received: ItemName: Tiger\r\nItemType: Skin\r\nItemID: 1\r\nItemPrice: 500\r\n"
                                 "PlayerCoins: " + std::to_string(c.coins) + "\r\nItemIsPurchased: False\r\nItemIsSelected: False"));
        EXPECT_TRUE(log.Contains("Item is purchased: Tiger"));
        // The balance lives in three places, the label, the controller's field and the profile,
        // and all of them must agree after a purchase.
        EXPECT_EQ(Balance(), std::to_string(c.left));
        EXPECT_EQ(Shop().playerCoins, c.left);
        // The fallback -1 keeps a missing key apart from the balance of 0 that the second case
        // expects.
        EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", -1), c.left);
        EXPECT_EQ(ProfileStore::ReadInt("Skin_1_IsPurchased", 0), 1);
        EXPECT_EQ(ProfileStore::ReadInt("SelectedSkinID", -1), 1);
        EXPECT_EQ(Look(Item(1)), InUse());
        // Only one skin can be in use, so the free skin has to fall back to merely bought.
        EXPECT_EQ(Look(Item(0)), Bought());
        EXPECT_EQ(Look(Item(2)), ForSale(Item(2).itemPrice));
        EXPECT_EQ(PreviewHead(), content::Art().heads[1]);
        EXPECT_EQ(Sounding(kPurchaseSfx), 1u);
        // The counts are unsigned, so their sum is zero only if neither sound plays.
        EXPECT_EQ(Sounding(kRefusalSfx) + Sounding(kSelectSfx), 0u);
    }
}

// A kill at any moment of a purchase leaves the saved profile from before it or after it whole:
// never a skin bought and not paid for, nor paid for and not bought.
TEST_F(SkinShopScene, APurchaseIsSavedWholeOrNotAtAll) {
    prefs_test::ScratchDir dir;
    const std::filesystem::path file = dir / "profile.dat";
    ProfileStore::Open(file);
    ProfileStore::WriteInt("PlayerCoins", 900);
    Open();
    // Everything written so far must be on disk before the size is taken. Otherwise earlier writes
    // could land after `before` and be mistaken for part of the purchase.
    ASSERT_TRUE(ProfileStore::MakeDurable());
    const std::size_t before = std::filesystem::file_size(file);
    Tap(Item(1));
    ASSERT_EQ(ProfileStore::ReadInt("PlayerCoins", 0), 400);
    // Read straight after the tap, with no further call to make it durable, so the purchase itself
    // must have reached the file by the time the click returns.
    const std::string whole = prefs_test::ReadBytes(file);
    // The cuts below only mean something if the purchase made the file longer.
    ASSERT_GT(whole.size(), before);
    auto intOf = [](const engine::prefs::PrefsFile& store, const char* key) {
        const engine::prefs::Value* v = store.Find(key);
        // A missing key gives -1, which none of the three keys ever stores here. A value of
        // another type would throw and fail the test.
        return v ? std::get<std::int32_t>(*v) : -1;
    };
    // Tries every length from nothing of the purchase to all of it. A cut a single byte short must
    // still load as the old profile: 900 coins, skin 1 not bought and no selection.
    for (std::size_t cut = before; cut <= whole.size(); ++cut) {
        // A new directory for each cut keeps files from an earlier load out of the next one.
        prefs_test::ScratchDir scratch;
        prefs_test::WriteBytes(scratch / "profile.dat", std::string_view(whole).substr(0, cut));
        engine::prefs::PrefsFile loaded(scratch / "profile.dat");
        const bool done = cut == whole.size();
        EXPECT_EQ(intOf(loaded, "PlayerCoins"), done ? 400 : 900) << "cut at byte " << cut;
        EXPECT_EQ(intOf(loaded, "Skin_1_IsPurchased"), done ? 1 : -1) << "cut at byte " << cut;
        EXPECT_EQ(intOf(loaded, "SelectedSkinID"), done ? 1 : -1) << "cut at byte " << cut;
    }
    // `dir` is destroyed when the test body ends, before `TearDown` runs, so the scene and the
    // open profile have to let go of the file here.
    runtime_.reset();
    ProfileStore::UseInMemoryOnly();  // before the scratch directory goes
}

TEST_F(SkinShopScene, TooFewCoinsChangeOnlyThePreview) {
    // One coin short of the price of 500, the closest balance that must be refused.
    ProfileStore::WriteInt("PlayerCoins", 499);
    Open();
    engine::log::Capture log;
    Tap(Item(2));
    EXPECT_TRUE(log.Contains("Not enough coin to purchase this item."));
    EXPECT_EQ(Sounding(kRefusalSfx), 1u);
    EXPECT_EQ(Sounding(kPurchaseSfx), 0u);
    EXPECT_EQ(Balance(), "499");
    EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", -1), 499);
    // Asks whether the key exists and not what it holds, so even a stored 0 would count as a
    // change.
    EXPECT_FALSE(ProfileStore::Contains("Skin_2_IsPurchased"));
    EXPECT_FALSE(ProfileStore::Contains("SelectedSkinID")) << "the next match still wears the skin in use";
    EXPECT_EQ(Look(Item(2)), ForSale(500));
    EXPECT_EQ(Look(Item(0)), InUse());
    EXPECT_EQ(PreviewHead(), content::Art().heads[2]) << "the tapped skin is shown anyway";
    // The head already shows skin 2 while the id stays 0: a preview changes the look and not the
    // skin in use.
    EXPECT_EQ(Preview().skinID, 0);
}

TEST_F(SkinShopScene, ChoosingAnOwnedSkinStoresItWithTheClick) {
    const struct {
        std::int32_t tapped;
        const char* name;
    } cases[] = {{0, "Meadow"},  // already in use: chosen again
                 {3, "Coral Reef"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileStore::UseInMemoryOnly();
        ProfileStore::WriteInt("PlayerCoins", 40);
        // This key alone makes skin 3 owned, so tapping it must choose it and leave the 40 coins
        // as they are.
        ProfileStore::WriteInt("Skin_3_IsPurchased", 1);
        Open();
        engine::log::Capture log;
        Tap(Item(c.tapped));
        EXPECT_TRUE(log.Contains(std::string("Item is Selected: ") + c.name));
        EXPECT_EQ(ProfileStore::ReadInt("SelectedSkinID", -1), c.tapped);
        EXPECT_EQ(Look(Item(c.tapped)), InUse());
        // When item 0 itself is tapped it stays in use, so it can't also be expected to look
        // merely bought.
        if (c.tapped != 0) {
            EXPECT_EQ(Look(Item(0)), Bought());
        }
        EXPECT_EQ(Sounding(kSelectSfx), 1u);
        EXPECT_EQ(Sounding(kPurchaseSfx), 0u);
        EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", -1), 40) << "choosing costs nothing";
    }
}

TEST_F(SkinShopScene, SixthClickOnTheBalanceGrantsCoinsAndReloadsTheShop) {
    const struct {
        // 120 + 5000 gives 5120. In the second case 5000 more would pass the largest int by 4990,
        // so the balance has to stop there and not wrap to a negative one.
        std::int32_t before, after;
    } cases[] = {{120, 5120}, {kIntMax - 10, kIntMax}};  // the second: the sum stops at the limit
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        ProfileStore::UseInMemoryOnly();
        ProfileStore::WriteInt("PlayerCoins", c.before);
        ProfileStore::WriteInt("SelectedSkinID", 2);
        ProfileStore::WriteInt("Skin_2_IsPurchased", 1);
        Open();
        // Puts another skin on the preview, so the last check can tell a rebuilt shop, which shows
        // skin 2 again, from one that was left alone.
        Shop().PreviewSelectedSnake(5);
        // A handle and not a reference, because it can be tested after its object is destroyed,
        // when it turns false.
        const engine::ObjectHandle firstShop = Shop().objectHandle();
        for (int i = 0; i < 5; ++i) TapNamed("CoinBalance");
        // A frame gives a reload that came too early the chance to happen, so that the checks
        // below would notice it.
        Frames(1);
        EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", 0), c.before);
        EXPECT_TRUE(firstShop) << "no reload yet";
        EXPECT_EQ(Sounding(kGrantSfx), 0u);

        TapNamed("CoinBalance");
        EXPECT_EQ(Sounding(kGrantSfx), 1u);
        // Checked before the next frame: the coins are stored by the click itself and do not wait
        // for the reload.
        EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", 0), c.after);
        // The reload happens while frames run, so the new shop can be inspected only after these.
        Frames(2);
        EXPECT_FALSE(firstShop) << "the shop was rebuilt";
        EXPECT_EQ(Balance(), std::to_string(c.after));
        // The count starts again with the new shop, so another grant takes six more clicks.
        EXPECT_EQ(Shop().cheatClickCounter, 0);
        EXPECT_EQ(PreviewHead(), content::Art().heads[2]) << "back on the skin in use";
    }
}

TEST_F(SkinShopScene, FoodAndPitChoicesStoreTheirKeyAndMoveTheFrame) {
    const struct {
        // `other` is the kind that is not tapped, so each case also checks that the two choices
        // don't disturb one another.
        SkinTypes type, other;
        std::int32_t id;
        const char *key, *line;
    } cases[] = {{SkinTypes::Food, SkinTypes::Pit, 2, "SelectedFoodSkinID", "Food skin button selected: #2"},
                 {SkinTypes::Pit, SkinTypes::Food, 3, "SelectedPitSkinID", "Pit skin button selected: #3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ProfileStore::UseInMemoryOnly();
        Open();
        engine::log::Capture log;
        Tap(Choice(c.type, c.id));
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(ProfileStore::ReadInt(c.key, -1), c.id);
        // An exact match of the list also proves that the frame has left button 0.
        EXPECT_EQ(FramedIds(c.type), std::vector<std::int32_t>{c.id});
        EXPECT_TRUE(Choice(c.type, c.id).isSelected);
        EXPECT_FALSE(Choice(c.type, 0).isSelected);
        EXPECT_EQ(FramedIds(c.other), std::vector<std::int32_t>{0}) << "the other kind keeps its choice";
        EXPECT_EQ(Sounding(kSelectSfx), 1u);
    }
}

TEST_F(SkinShopScene, BackButtonLoadsTheMenuAtOnce) {
    Open();
    TapNamed("BackButton");
    // A single frame is allowed, so a delay or a fade before the menu would fail.
    Frames(1);
    EXPECT_EQ(runtime_->activeSceneName(), "Menu");
}

TEST_F(SkinShopScene, OddProfileValuesShowTheSkinsTheMatchWouldUse) {
    const struct {
        const char* what;
        // Each id lies outside its list, above it in the first case and below zero in the second,
        // and all of them must fall back to 0.
        std::int32_t skin, food, pit, coins;
    } cases[] = {
        {"ids past the catalogue", 99, 42, 17, 0},
        {"negative ids and balance", -4, -1, -9, -50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileStore::UseInMemoryOnly();
        ProfileStore::WriteInt("SelectedSkinID", c.skin);
        ProfileStore::WriteInt("SelectedFoodSkinID", c.food);
        ProfileStore::WriteInt("SelectedPitSkinID", c.pit);
        ProfileStore::WriteInt("PlayerCoins", c.coins);
        Open();
        EXPECT_EQ(Look(Item(0)), InUse()) << "the snake wears skin 0 for such an id";
        EXPECT_EQ(FramedIds(SkinTypes::Food), std::vector<std::int32_t>{0});
        EXPECT_EQ(FramedIds(SkinTypes::Pit), std::vector<std::int32_t>{0});
        EXPECT_EQ(PreviewHead(), content::Art().heads[0]);
        // A negative balance is shown as it stands, "-50", and is not raised to zero.
        EXPECT_EQ(Balance(), std::to_string(c.coins));
        Tap(Item(1));
        EXPECT_FALSE(ProfileStore::Contains("Skin_1_IsPurchased"));
        // The fallback 1 matches neither balance, so a lost key would fail here and not pass as
        // unchanged.
        EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", 1), c.coins);
    }
}

// `BalanceAfter` is called without an object, so this test needs no fixture and no scene.
TEST(SkinShopPayment, StaysWithinTheIntRange) {
    const struct {
        std::int32_t coins, price, left;
    } cases[] = {
        {1200, 500, 700},
        {500, 500, 0},
        {kIntMax, -10, kIntMax},  // a price below zero from odd scene data
        {std::numeric_limits<std::int32_t>::min() + 5, 10, std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) EXPECT_EQ(ShopController::BalanceAfter(c.coins, c.price), c.left) << c.coins << " - " << c.price;
}

// Every block of the screen lies on it, none overlaps another, and the preview snake moves
// inside its stage, from a wide window to a tall phone.
TEST_F(SkinShopScene, ScreenKeepsEveryBlockApartAtEveryShape) {
    const struct {
        int width, height;
    } screens[] = {{1280, 720}, {1680, 720}, {960, 720}, {720, 1280}, {720, 1560}, {1080, 1080}};
    for (const auto& s : screens) {
        SCOPED_TRACE(::testing::Message() << s.width << "x" << s.height);
        // The size is set before the scene opens, so the layout is built for this shape from the
        // start.
        engine::Screen::SetSize(s.width, s.height);
        Open();
        Frames(40);  // every segment made, the head partway through a swing
        std::vector<std::pair<std::string, engine::ui::Rect>> blocks;
        for (const char* name : {"BackButton", "Title", "CoinBalance", "PreviewStage", "FoodSkins", "PitSkins"})
            blocks.emplace_back(name, engine::ui::FrameOf(*runtime_->Find(name)).ScreenBounds());
        for (ShopItemController* item : runtime_->FindObjectsOfType<ShopItemController>())
            blocks.emplace_back(item->gameObject().name, engine::ui::FrameOf(item->gameObject()).ScreenBounds());

        const engine::ui::Rect screen{{0, 0}, {static_cast<float>(s.width), static_cast<float>(s.height)}};
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const engine::ui::Rect& a = blocks[i].second;
            EXPECT_TRUE(screen.Contains(a.min) && screen.Contains(a.max)) << blocks[i].first << " leaves the screen";
            // Starting at i + 1 visits each pair once and never compares a block with itself.
            for (std::size_t j = i + 1; j < blocks.size(); ++j) {
                const engine::ui::Rect& b = blocks[j].second;
                // Two rectangles are apart if a gap separates them along at least one axis. Half a
                // pixel of overlap is let through for rounding: an edge at 100.4 against a
                // neighbour starting at 100 passes, since 100.4 <= 100.5.
                const bool apart = a.max.x <= b.min.x + 0.5f || b.max.x <= a.min.x + 0.5f || a.max.y <= b.min.y + 0.5f ||
                                   b.max.y <= a.min.y + 0.5f;
                EXPECT_TRUE(apart) << blocks[i].first << " overlaps " << blocks[j].first;
            }
        }

        const engine::ui::Rect stage = engine::ui::FrameOf(*runtime_->Find("PreviewStage")).ScreenBounds();
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        // A copy, so adding the head below doesn't touch the snake's own list.
        std::vector<engine::ObjectHandle> parts = Preview().bodyParts;
        ASSERT_EQ(parts.size(), 15u);
        parts.push_back(Preview().headPart);
        for (const engine::ObjectHandle& part : parts) {
            // The parts live in world space and the stage in screen pixels, so each position goes
            // through the camera first. Only the centre of a part is tested, not its whole sprite.
            const engine::Vec3 at = camera->WorldToScreenPoint(part->transform().position());
            EXPECT_TRUE(stage.Contains({at.x, at.y})) << part->name << " outside the stage";
        }
        // Measures how many pixels one world unit covers. Segments stand 0.75 units apart, so at
        // the limit of 14 pixels neighbours are 10.5 pixels from each other.
        const float segmentPixels = camera->WorldToScreenPoint({1, 0, 0}).x - camera->WorldToScreenPoint({0, 0, 0}).x;
        EXPECT_GE(segmentPixels, 14.0f) << "the preview snake is too small to see";
    }
}

}  // namespace
}  // namespace shop_test
